/*
 * Runs the curl client against a local TLS service and sockets on loopback, to pin down when a
 * request completes, what goes over the wire and what a failure looks like to the caller. A test
 * writes the service's answer files, builds a client that trusts the fixture's certificate and
 * starts requests. Nothing is delivered until the transfers have settled and Poll has run, which
 * Deliver does in that order. The hits recorded by the service then show what the client sent.
 */
#include "backends/curl/curl_http.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include "backends/curl/service_fixture.h"
#include "core/game_fixture.h"

namespace sg {
namespace {

using test::kNetworkDeadline;
using test::LogCapture;
using test::ServiceFixture;

constexpr const char* kVersion = "/rvl-db/version.php";
constexpr const char* kLinks = "/rvl-social-Club/rv-sc.php";
constexpr const char* kSubmit = "/News/SubmitNews.php";

/// A socket on 127.0.0.1 that listens and never answers, or (closed) a port where nothing listens.
class LoopbackPort {
public:
    explicit LoopbackPort(bool listening)
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroed, so the port is 0 and the system picks a free one at bind; getsockname then reads
        // back which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size);
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size);
        m_port = ntohs(address.sin_port);
        // Listening, the system accepts the TCP connection by itself but nobody answers the TLS
        // handshake, so a client has to time out. Closed, the connection is refused at once.
        if (listening) {
            ::listen(m_socket, 16);
        } else {
            ::close(m_socket);
            // Keeps the destructor from closing a descriptor number that may belong to something
            // else by then.
            m_socket = -1;
        }
    }
    ~LoopbackPort()
    {
        if (m_socket >= 0) ::close(m_socket);
    }
    // A copy would close the same descriptor a second time.
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;
    std::string Url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    int m_socket = -1;
    int m_port = 0;
};

/// Waits for the transfers under way, then delivers them as the frame after would.
void Deliver(CurlHttp& http)
{
    // ASSERT_TRUE returns on failure without a value, so this helper has to be void.
    ASSERT_TRUE(http.WaitUntilSettled(kNetworkDeadline));
    http.Poll();
}

// Compares names exactly, so callers pass them in lower case. No value means the header was
// absent, which differs from one sent empty.
std::optional<std::string> Header(const devservice::Hit& hit, const std::string& name)
{
    for (const auto& [n, v] : hit.headers)
        if (n == name) return v;
    return std::nullopt;
}

TEST(CurlHttp, ABodyArrivesOnlyWhenPolledAndExactlyAsSent)
{
    ServiceFixture f;
    // The space and the line break are there to show that the client does not trim; that is left
    // to the reader of the body.
    f.answers.Write("version.txt", " 12\n");
    CurlHttp http(f.Trusting());
    HttpRequestPtr request = http.Get(f.Url(kVersion));
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(http.InFlight(), 1u);

    ASSERT_TRUE(http.WaitUntilSettled(kNetworkDeadline));
    EXPECT_FALSE(request->IsDone()) << "the transfer has ended, but only Poll completes it, on the main thread";
    EXPECT_EQ(request->Body(), "");
    http.Poll();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Body(), " 12\n");
    EXPECT_EQ(http.InFlight(), 0u);

    const auto hits = f.service.Hits();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].method, "GET");
    EXPECT_EQ(hits[0].target, kVersion) << "no query string";
    for (const char* absent : {"cookie", "authorization", "user-agent"}) EXPECT_FALSE(Header(hits[0], absent)) << absent;
}

TEST(CurlHttp, ErrorStatusesAreReadLikeAnyOtherBody)
{
    ServiceFixture f;
    f.answers.Write("version.txt", "13");
    // A status of 500 is still a completed transfer, so the body goes to the caller and not the
    // empty one of a failed request.
    f.service.SetStatus(kVersion, 500);
    CurlHttp http(f.Trusting());
    HttpRequestPtr failing = http.Get(f.Url(kVersion));
    HttpRequestPtr missing = http.Get(f.Url(kLinks)); // no links.txt: 404 with an empty body
    Deliver(http);
    EXPECT_EQ(failing->Body(), "13");
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->Body(), "");
}

TEST(CurlHttp, AFormGoesWithAKnownLengthAndItsFieldsInOrder)
{
    ServiceFixture f;
    CurlHttp http(f.Trusting());
    // Long enough that a client would otherwise ask for "100 Continue" first.
    const FormFields fields{{"sub", "Big news"}, {"name", "Sara & Ali"}, {"icon", std::string(50000, 'A') + "+/="}};
    HttpRequestPtr request = http.PostForm(f.Url(kSubmit), fields);
    Deliver(http);
    EXPECT_EQ(request->Body(), "News received: 3 fields");

    const auto hits = f.service.Hits();
    ASSERT_EQ(hits.size(), 1u);
    const devservice::Hit& hit = hits[0];
    EXPECT_EQ(hit.method, "POST");
    EXPECT_EQ(hit.target, kSubmit);
    EXPECT_EQ(hit.body, EncodeForm(fields));
    EXPECT_EQ(Header(hit, "content-length"), std::to_string(hit.body.size()));
    EXPECT_FALSE(Header(hit, "transfer-encoding")) << "never in chunks";
    EXPECT_FALSE(Header(hit, "expect"));
    EXPECT_EQ(Header(hit, "content-type"), "application/x-www-form-urlencoded");
    ASSERT_EQ(f.service.Submitted().size(), 1u);
    // Decoded by the service, the fields must equal the originals. Unescaped, the & in the name
    // would start a new field and the + in the icon would be read as a space.
    EXPECT_EQ(f.service.Submitted()[0], (devservice::Fields{fields.begin(), fields.end()}));
}

TEST(CurlHttp, TenRequestsInFlightTogetherEachGetTheirOwnBody)
{
    ServiceFixture f;
    f.answers.Write("version.txt", "12");
    f.answers.Write("links.txt", "https://a.test;https://b.test");
    CurlHttp http(f.Trusting());
    std::vector<std::pair<HttpRequestPtr, std::string>> requests;
    for (int i = 0; i < 10; ++i) {
        // Even requests ask for the version and odd ones for the links, so bodies handed to the
        // wrong request would show.
        const bool version = i % 2 == 0;
        requests.emplace_back(http.Get(f.Url(version ? kVersion : kLinks)), version ? "12" : "https://a.test;https://b.test");
    }
    // Counts what has not been delivered yet: even a transfer that has already ended stays in the
    // number until Poll runs.
    EXPECT_EQ(http.InFlight(), 10u);
    Deliver(http);
    for (const auto& [request, body] : requests) {
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->Body(), body);
    }
    EXPECT_EQ(f.service.Hits().size(), 10u);
}

struct FailureCase {
    const char* name;
    // Changes the trusting options for the case; left empty, they are used as they are.
    std::function<void(CurlHttp::Options&)> client;
    std::function<std::string(ServiceFixture&)> url;
    // True only where the request gets through the handshake to the service and fails on the
    // answer.
    bool reachesTheService = false;
};

TEST(CurlHttp, EveryFailureEndsAsAnEmptyBodyAndOneLogLine)
{
    const LoopbackPort closed(false);
    const LoopbackPort silent(true);
    // A service whose certificate is trusted but names another host.
    const auto otherHost = devservice::MakeDevCertificate({"other.test"});
    ASSERT_TRUE(otherHost);
    const test::TempFolder otherFolder;
    otherFolder.Write("ca.pem", otherHost->certificatePem);
    devservice::DevService::Options otherOptions;
    otherOptions.folder = otherFolder.Path();
    otherOptions.certificate = *otherHost;
    devservice::DevService other(otherOptions);
    ASSERT_TRUE(other.Start());
    // Most cases break the connection or the trust. PlainHttp replaces the five letters of https
    // with http but keeps the port, and BodyTooLong allows 4 bytes where the service sends 9.
    const FailureCase cases[] = {
        {"ServiceDown", {}, [&](ServiceFixture&) { return closed.Url(kVersion); }},
        {"SilentService", [](CurlHttp::Options& o) { o.connectTimeoutMs = 150; }, [&](ServiceFixture&) { return silent.Url(kVersion); }},
        {"UntrustedCertificate", [](CurlHttp::Options& o) { o.extraCaFile.clear(); }, [](ServiceFixture& f) { return f.Url(kVersion); }},
        {"MissingExtraCaFile", [](CurlHttp::Options& o) { o.extraCaFile += ".missing"; }, [](ServiceFixture& f) { return f.Url(kVersion); }},
        {"CertificateForAnotherHost", [&](CurlHttp::Options& o) { o.extraCaFile = otherFolder.File("ca.pem"); },
         [&](ServiceFixture&) { return other.BaseUrl() + kVersion; }},
        {"PlainHttp", {}, [](ServiceFixture& f) { return "http" + f.Url(kVersion).substr(5); }},
        {"BodyTooLong", [](CurlHttp::Options& o) { o.maxBodyBytes = 4; }, [](ServiceFixture& f) { return f.Url(kVersion); }, true},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ServiceFixture f;
        f.answers.Write("version.txt", "123456789");
        const std::string url = c.url(f);
        CurlHttp::Options options = f.Trusting();
        // Calling an empty std::function throws, hence the test.
        if (c.client) c.client(options);
        // Set up before the client, so that whatever the client logs from its construction on is
        // captured.
        LogCapture log;
        CurlHttp http(options);
        HttpRequestPtr request = http.Get(url);
        Deliver(http);
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->Body(), "");
        EXPECT_TRUE(log.Has("[http] GET " + url + " failed")) << (log.lines.empty() ? "" : log.lines.back());
        // A refused certificate must stop the client before it sends the request, so the service
        // records no hit.
        EXPECT_EQ(f.service.Hits().size(), c.reachesTheService ? 1u : 0u);
    }
}

TEST(CurlHttp, StoppingWithATransferUnderWayLeavesItNotDone)
{
    const LoopbackPort silent(true);
    HttpRequestPtr request;
    {
        // The inner scope destroys the client while the silent port holds the transfer open. The
        // request handle outlives it and must stay readable: not done, with an empty body.
        CurlHttp http;
        request = http.Get(silent.Url(kVersion));
    }
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Body(), "");
}

} // namespace
} // namespace sg
