// The main thread's cost per frame of the web service client: an engine frame whose ten routines
// wait for ten requests in flight (to a service that never answers, so they stay in flight), an
// empty frame for comparison, and the frames during ten real HTTPS transfers to the development
// service on 127.0.0.1, whose TLS handshakes run on the client's worker thread.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "backends/curl/curl_http.h"
#include "devservice/dev_certificate.h"
#include "devservice/dev_service.h"
#include "platform/engine.h"
#include "platform/scene.h"

namespace {

constexpr int kRequests = 10;
constexpr float kFrame = 1.0f / 60.0f;

/// Ten routines, each waiting for one GET of `url`.
class Waiter : public sg::Component {
    SG_COMPONENT(Waiter)
public:
    std::string url;
    int done = 0;
    void Start() override
    {
        for (int i = 0; i < kRequests; ++i) StartRoutine(Fetch());
    }

private:
    sg::Routine Fetch()
    {
        sg::HttpRequestPtr request = Kits().http->Get(url);
        co_await sg::WaitFor(request);
        ++done;
    }
};

/// The main thread's own CPU time, so a frame preempted by the worker or the service is not
/// counted as the frame's cost.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/// A port on 127.0.0.1 that accepts connections into its backlog and never answers.
struct SilentPort {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    SilentPort()
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(socket, reinterpret_cast<sockaddr*>(&address), size);
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size);
        ::listen(socket, 64);
        port = ntohs(address.sin_port);
    }
    ~SilentPort() { ::close(socket); }
};

struct Rig {
    sg::CurlHttp http;
    std::unique_ptr<sg::Engine> engine;
    Waiter* waiter = nullptr;

    Rig(sg::CurlHttp::Options options, std::string url, bool withRequests) : http(std::move(options))
    {
        sg::Services services;
        services.http = &http;
        engine = std::make_unique<sg::Engine>(services);
        engine->AddFrameHook([this](float) { http.Poll(); });
        engine->Scenes().Register(0, "Bench", [this, url, withRequests](sg::Scene& s) {
            if (!withRequests) return;
            waiter = s.CreateObject("Waiter")->AddComponent<Waiter>();
            waiter->url = url;
        });
        engine->LoadSceneNow(0);
        engine->Frame(kFrame);
    }
};

void BM_FrameWithTenRequestsInFlight(benchmark::State& state)
{
    SilentPort silent;
    sg::CurlHttp::Options options;
    options.connectTimeoutMs = 600000;
    Rig rig(options, "https://127.0.0.1:" + std::to_string(silent.port) + "/rvl-db/version.php", true);
    for (auto _ : state) rig.engine->Frame(kFrame);
    state.counters["in_flight"] = double(rig.http.InFlight());
}
BENCHMARK(BM_FrameWithTenRequestsInFlight)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNoRequests(benchmark::State& state)
{
    Rig rig({}, {}, false);
    for (auto _ : state) rig.engine->Frame(kFrame);
}
BENCHMARK(BM_FrameWithNoRequests)->Unit(benchmark::kMicrosecond);

// Ten real transfers per iteration: every frame is timed until all ten have been delivered; the
// counters give the mean and the worst frame (the main thread's CPU time) while the handshakes run
// on the worker; the time per iteration is the wall time of the ten transfers, frames back to back.
void BM_FramesDuringTenRealTransfers(benchmark::State& state)
{
    const auto certificate = sg::devservice::MakeDevCertificate({"127.0.0.1"});
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("sg-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "version.txt") << "12";
    std::ofstream(folder / "ca.pem") << certificate->certificatePem;
    sg::devservice::DevService::Options serviceOptions;
    serviceOptions.folder = folder.string();
    serviceOptions.certificate = *certificate;
    sg::devservice::DevService service(serviceOptions);
    if (!service.Start()) {
        state.SkipWithError(service.Error().c_str());
        return;
    }
    sg::CurlHttp::Options options;
    options.extraCaFile = (folder / "ca.pem").string();

    double frames = 0, total = 0, worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Rig rig(options, service.BaseUrl() + "/rvl-db/version.php", true);
        state.ResumeTiming();
        while (rig.waiter->done < kRequests) {
            const double start = ThreadCpuMs();
            rig.engine->Frame(kFrame);
            const double ms = ThreadCpuMs() - start;
            total += ms;
            worst = std::max(worst, ms);
            ++frames;
        }
    }
    state.counters["frames"] = frames / double(state.iterations());
    state.counters["mean_frame_ms"] = frames > 0 ? total / frames : 0;
    state.counters["worst_frame_ms"] = worst;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_FramesDuringTenRealTransfers)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
