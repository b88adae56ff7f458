// What a hostile news body costs: the hub's news panel receives the largest body the HTTP client
// takes (8 MiB) and shows it, icons and all. Counters: the peak resident memory above what the hub
// held before the body arrived (the body itself, held by the HTTP client, comes on top), the items
// and icons shown, the frames and seconds until the last icon, and the main thread's worst frame.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "backends/headless/fake_http.h"
#include "backends/image/image_codec.h"
#include "online/news.h"
#include "online/news_item.h"
#include "online/web_service.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/widgets.h"
#include "scenes/scenes.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::size_t kBodyCap = std::size_t(8) << 20;
constexpr const char* kService = "https://news.bench";

/// A field of /proc/self/status in kB.
long StatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0) return std::stol(line.substr(prefix.size()));
    return -1;
}

/// Starts a new peak: freed memory goes back to the system (else new allocations would reuse it
/// unseen) and the kernel's high-water mark drops to the present size.
void ResetPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

/// Rows of the news format around one icon text, repeated until the body is as full as the cap allows.
std::string Fill(const std::string& icon)
{
    std::string body;
    for (int i = 0;; ++i) {
        const std::string row = "0*Title " + std::to_string(i) + "*Text*https://news.bench/" + std::to_string(i) + "*Open*" +
                                icon + "*2024/03/05*bench" + std::to_string(i) + "$";
        if (body.size() + row.size() > kBodyCap) return body;
        body += row;
    }
}

std::string Body(int kind, const sg::ImageCodec& codec)
{
    switch (kind) {
    case 1: { // PNGs of 4096 x 4096 that compress to almost nothing
        const auto png = codec.EncodePng(sg::Picture{4096, 4096, std::vector<std::uint8_t>(4096u * 4096u * 4u, 0)});
        return Fill(codec.Base64Encode(*png));
    }
    case 2: { // an 8 x 8 JPEG whose frame header claims 4096 x 4096
        auto jpeg = codec.Base64Decode(
            "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQDQ4RDgsLEBYQERMUFRUVDA8XGBYUGBIUFRT/"
            "2wBDAQMEBAUEBQkFBQkUDQsNFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBT/wAARCAAIAAgDASIAAhEBAxEB/"
            "8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUFBAQAAAF9AQIDAAQRBRIhMUEGE1FhByJxFDKBkaEII0KxwRVS0fAkM2"
            "JyggkKFhcYGRolJicoKSo0NTY3ODk6Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWGh4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5"
            "usLDxMXGx8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/8QAHwEAAwEBAQEBAQEBAQAAAAAAAAECAwQFBgcICQoL/8QAtREAAgECBAQDBAcFBA"
            "QAAQJ3AAECAxEEBSExBhJBUQdhcRMiMoEIFEKRobHBCSMzUvAVYnLRChYkNOEl8RcYGRomJygpKjU2Nzg5OkNERUZHSElKU1RVVldYWVpjZGVmZ2hpanN0"
            "dXZ3eHl6goOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0tba3uLm6wsPExcbHyMnK0tPU1dbX2Nna4uPk5ebn6Onq8vP09fb3+Pn6/9oADAMBAAIRAx"
            "EAPwC3/wAX1/4av/5i3/CZ/wBpf9P/APZ32D7f/wB/P7M83/gO33ooor5bLMNf2vvy+J9T9644zv2f1D/ZaLvRi9YbeS12P//Z");
        for (std::size_t i = 0; i + 8 < jpeg->size(); ++i)
            if ((*jpeg)[i] == 0xFF && (*jpeg)[i + 1] == 0xC0) {
                (*jpeg)[i + 5] = (*jpeg)[i + 7] = 0x10;
                (*jpeg)[i + 6] = (*jpeg)[i + 8] = 0x00;
                break;
            }
        return Fill(codec.Base64Encode(*jpeg));
    }
    case 3: // nothing but row ends
        return std::string(kBodyCap, '$');
    case 4: { // honest 1024 x 1024 pictures of noise, which do not compress
        sg::Picture noise{1024, 1024, std::vector<std::uint8_t>(1024u * 1024u * 4u)};
        std::uint32_t x = 1;
        for (auto& b : noise.rgba) b = std::uint8_t((x = x * 1664525u + 1013904223u) >> 24);
        return Fill(codec.Base64Encode(*codec.EncodePng(noise)));
    }
    default: return {};
    }
}

const char* const kKinds[] = {"empty", "png4096", "jpegHeader4096", "rowEnds", "noise1024"};

void BM_HostileNewsBody(benchmark::State& state)
{
    const int kind = int(state.range(0));
    state.SetLabel(kKinds[kind]);
    sg::ImageCodec codec;
    double peakMb = 0, items = 0, icons = 0, frames = 0, worstMs = 0, seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sg::FakeHttp http;
        http.SetHoldUnanswered(true);
        sg::Services services;
        services.http = &http;
        services.codec = &codec;
        sg::Engine engine(services);
        engine.AddFrameHook([&](float) {
            http.Poll();
            codec.Poll();
        });
        engine.resources.SetAssetRoot((std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string());
        engine.resources.RegisterText(std::string(sg::service::kServiceUrlOverride), kService);
        sg::RegisterHubScene(engine);
        engine.LoadSceneNow(1);
        for (int i = 0; i < 5; ++i) engine.Frame(kFrame);
        http.AddReply(std::string(kService) + std::string(sg::service::kNews), Body(kind, codec));
        ResetPeak();
        const long before = StatusKb("VmRSS");
        state.ResumeTiming();

        sg::News* news = engine.FindObjectOfType<sg::News>();
        // Frames at about a thousand a second until no icon has been asked for in the last ten.
        const auto begin = std::chrono::steady_clock::now();
        int n = 0, quiet = 0;
        for (; quiet < 10 && std::chrono::steady_clock::now() - begin < std::chrono::seconds(60); ++n) {
            const double start = ThreadCpuMs();
            engine.Frame(kFrame);
            worstMs = std::max(worstMs, ThreadCpuMs() - start);
            quiet = codec.InFlight() == 0 ? quiet + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

        state.PauseTiming();
        peakMb = std::max(peakMb, double(StatusKb("VmHWM") - before) / 1024.0);
        items = double(news->_newsContetnt->Children().size());
        icons = 0;
        for (sg::GameObject* child : news->_newsContetnt->Children())
            if (auto* item = child->GetComponent<sg::NewsItem>(); item && item->_icon && item->_icon->sprite) ++icons;
        frames = n + 1;
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = peakMb;
    state.counters["items"] = items;
    state.counters["icons"] = icons;
    state.counters["frames"] = frames;
    state.counters["s_to_last_icon"] = seconds;
    state.counters["worst_frame_ms"] = worstMs;
}
BENCHMARK(BM_HostileNewsBody)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
