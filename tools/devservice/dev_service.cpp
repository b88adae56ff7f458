/*
 * Serves the game's web paths over HTTPS from files in a folder and keeps a record of what was
 * asked. Start reads the PEM certificate, registers the routes, binds, and runs httplib's loop on
 * a thread of its own until Stop joins it. Handlers run on httplib's worker threads: they record
 * the request, then read a file or decode a form, and a final hook may replace the status.
 * Records, status overrides and the log callback are shared with callers under m_mutex.
 */
#include "devservice/dev_service.h"

#include <httplib.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <sys/socket.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace sg::devservice {

namespace {

struct Answer {
    const char* path;
    const char* file;
};

// The service's paths, spelled here on their own (not shared with the game), so a test against this
// service catches a misspelt path in the game.
constexpr Answer kFileAnswers[] = {
    {"/rvl-db/to.php", "ad_switch.txt"},
    {"/rvl-db/interstital.php", "interstitial_unit.txt"},
    {"/rvl-db/RewardAd.php", "reward_unit.txt"},
    {"/rvl-db/version.php", "version.txt"},
    {"/rvl-social-Club/rv-sc.php", "links.txt"},
    {"/gcodes/gc.php", "gift_codes.txt"},
};
constexpr const char* kNewsPath = "/News/News.php";
constexpr const char* kDatePath = "/Date.php";
constexpr const char* kRedeemPath = "/gcodes/managegcode.php";
constexpr const char* kSubmitPath = "/News/SubmitNews.php";

constexpr const char* kTextType = "text/plain; charset=utf-8";

// Nothing means the file could not be opened; an empty file gives an empty string. An empty answer
// file is therefore sent as a normal answer, and an empty date.txt still replaces today's date.
std::optional<std::string> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void AppendFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text;
}

/// A path as an exact-match pattern: httplib's patterns are regular expressions.
std::string Exactly(const std::string& path)
{
    // "/Date.php" becomes "/Date\.php"; unescaped, the dot would match any character and
    // "/Date-php" would be answered too. Only dots are escaped, so a path with other regex
    // characters needs more here.
    std::string pattern;
    for (char c : path) {
        if (c == '.') pattern += '\\';
        pattern += c;
    }
    return pattern;
}

std::string Base64(const std::string& bytes)
{
    // Four letters for every three bytes, rounded up, plus the NUL that EVP_EncodeBlock writes: 5
    // bytes need 7 / 3 * 4 + 1 = 9. The returned length, 8, then cuts the NUL off.
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
    out.resize(std::size_t(n));
    return out;
}

std::optional<std::string> FromBase64(const std::string& text)
{
    EVP_ENCODE_CTX* context = EVP_ENCODE_CTX_new();
    std::string out(text.size() / 4 * 3 + 3, '\0');
    int n = 0, last = 0;
    EVP_DecodeInit(context);
    // EVP_DecodeUpdate returns 0 when it reaches the end of the data, so only a negative result is
    // an error. EVP_DecodeFinal fails when letters are left over from an incomplete group of four.
    const bool ok = EVP_DecodeUpdate(context, reinterpret_cast<unsigned char*>(out.data()), &n,
                                     reinterpret_cast<const unsigned char*>(text.data()), int(text.size())) >= 0 &&
                    EVP_DecodeFinal(context, reinterpret_cast<unsigned char*>(out.data()) + n, &last) >= 0;
    EVP_ENCODE_CTX_free(context);
    if (!ok) return std::nullopt;
    out.resize(std::size_t(n + last));
    return out;
}

// Names come from the text of news.txt and are joined to the folder path, so separators, "." and
// ".." are refused to keep the read to entries directly in that folder.
bool PlainName(const std::string& name)
{
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

/// news.txt with every "{icon:NAME}" replaced by the Base64 of the folder's file NAME.
std::string ComposeNews(const std::string& folder, const std::string& text)
{
    static const std::string kOpen = "{icon:";
    std::string out;
    std::size_t at = 0;
    for (;;) {
        // close takes over npos when there is no opening, so one test ends the loop, and an
        // unclosed "{icon:" is copied with the tail. In "a{icon:b.png}c" open is 1 and close 12,
        // so the name has 12 - 1 - 6 = 5 letters. A name that is refused or cannot be read leaves
        // nothing in its place.
        const std::size_t open = text.find(kOpen, at);
        const std::size_t close = open == std::string::npos ? open : text.find('}', open);
        if (close == std::string::npos) break;
        out.append(text, at, open - at);
        const std::string name = text.substr(open + kOpen.size(), close - open - kOpen.size());
        if (PlainName(name))
            if (auto icon = ReadFile(folder + "/" + name)) out += Base64(*icon);
        at = close + 1;
    }
    out.append(text, at);
    return out;
}

std::string Today()
{
    static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char date[32];
    // tm_mon counts from 0, so 4 prints as 05. The weekday comes from the table, not from the
    // locale, and tm_wday 0 is Sunday, which fixes the table's order.
    std::snprintf(date, sizeof date, "%04d/%02d/%02d/", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return date + std::string(kDays[local.tm_wday]);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%2F" gives 2 * 16 + 15 = 47, a slash. A "%" without two hex digits after it is kept as it
// stands, so malformed input does not fail. A bare "+" becomes a space, so a plus sign in Base64
// has to arrive as "%2B".
std::string Unescape(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string ReadBody(const httplib::ContentReader& reader)
{
    std::string body;
    reader([&body](const char* data, std::size_t size) {
        body.append(data, size);
        return true;
    });
    return body;
}

} // namespace

// Owns the certificate and key beside the server that uses them. OpenSSL's context holds its own
// references, so the destructor may free these before http is destroyed. The thread must be joined
// by then: destroying a joinable std::thread ends the program.
struct DevService::Server {
    Server(X509* c, EVP_PKEY* k) : cert(c), key(k), http(c, k) {}
    ~Server()
    {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
    X509* cert;
    EVP_PKEY* key;
    httplib::SSLServer http;
    std::thread thread;
};

DevService::DevService(Options options) : m_options(std::move(options)) {}

DevService::~DevService() { Stop(); }

std::string DevService::BaseUrl() const { return "https://" + m_options.host + ":" + std::to_string(m_port); }

Fields DevService::DecodeForm(const std::string& body)
{
    Fields fields;
    std::size_t at = 0;
    // at ends one past the body, so "a=1" stops at 4 > 3, while "a=1&" yields a second, empty
    // field. An empty body yields no fields.
    while (at <= body.size() && !body.empty()) {
        std::size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        const std::string_view pair(body.data() + at, end - at);
        // Splitting comes before unescaping, so an escaped "&" or "=" stays inside its value. Only
        // the first "=" splits: "a=b=c" gives the value "b=c".
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos) fields.emplace_back(Unescape(pair), "");
        else fields.emplace_back(Unescape(pair.substr(0, equals)), Unescape(pair.substr(equals + 1)));
        at = end + 1;
    }
    return fields;
}

void DevService::SetRequestLog(std::function<void(const std::string&)> log)
{
    std::lock_guard lock(m_mutex);
    m_log = std::move(log);
}

void DevService::SetStatus(const std::string& path, int status)
{
    std::lock_guard lock(m_mutex);
    m_statuses[path] = status;
}

void DevService::Record(Hit hit)
{
    // The log runs with the mutex held, so its lines keep the order of m_hits. A callback must not
    // call Hits, SetStatus or other locking methods: the mutex is not recursive and would
    // deadlock.
    std::lock_guard lock(m_mutex);
    if (m_log) m_log(hit.method + " " + hit.target + (hit.body.empty() ? "" : " (" + std::to_string(hit.body.size()) + " bytes)"));
    m_hits.push_back(std::move(hit));
}

bool DevService::Start()
{
    BIO* certBio = BIO_new_mem_buf(m_options.certificate.certificatePem.data(), int(m_options.certificate.certificatePem.size()));
    BIO* keyBio = BIO_new_mem_buf(m_options.certificate.privateKeyPem.data(), int(m_options.certificate.privateKeyPem.size()));
    X509* cert = certBio ? PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr) : nullptr;
    EVP_PKEY* key = keyBio ? PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(certBio);
    BIO_free(keyBio);
    if (!cert || !key) {
        X509_free(cert);
        EVP_PKEY_free(key);
        m_error = "the certificate or its key cannot be read";
        return false;
    }
    // Server owns cert and key from here on, so the failures below only reset m_server.
    m_server = std::make_unique<Server>(cert, key);
    httplib::SSLServer& http = m_server->http;
    if (!http.is_valid()) {
        m_error = "the TLS context cannot be set up";
        m_server.reset();
        return false;
    }
    // One request per connection: a kept-alive connection would hold a server thread for seconds.
    http.set_keep_alive_max_count(1);

    // Handlers copy this lambda because Start's locals are gone when they run. It holds `this`, so
    // the DevService must outlive its server, which the destructor's Stop takes care of.
    auto record = [this](const httplib::Request& req, const std::string& body = {}) {
        Hit hit{req.method, req.target, {}, body};
        for (const auto& [name, value] : req.headers) {
            std::string lower = name;
            for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
            hit.headers.emplace_back(lower, value);
        }
        Record(std::move(hit));
    };
    const std::string folder = m_options.folder;
    auto answerFile = [folder](httplib::Response& res, const std::string& file, auto transform) {
        if (auto text = ReadFile(folder + "/" + file)) {
            res.set_content(transform(*text), kTextType);
        } else {
            res.status = 404;
            res.set_content("", kTextType);
        }
    };
    auto same = [](const std::string& text) { return text; };

    // httplib uses the first registered pattern that matches, so new routes belong above the ".*"
    // handlers.
    for (const Answer& answer : kFileAnswers) {
        const std::string file = answer.file;
        http.Get(Exactly(answer.path), [=](const httplib::Request& req, httplib::Response& res) {
            record(req);
            answerFile(res, file, same);
        });
    }
    http.Get(Exactly(kNewsPath), [=](const httplib::Request& req, httplib::Response& res) {
        record(req);
        answerFile(res, "news.txt", [&folder](const std::string& text) { return ComposeNews(folder, text); });
    });
    http.Get(Exactly(kDatePath), [=](const httplib::Request& req, httplib::Response& res) {
        record(req);
        res.set_content(ReadFile(folder + "/date.txt").value_or(Today()), kTextType);
    });
    // Forms are read through a content reader: httplib's own form reading refuses bodies above 8 KB,
    // and a news icon is longer than that.
    http.Post(Exactly(kRedeemPath), [this, record](const httplib::Request& req, httplib::Response& res,
                                                   const httplib::ContentReader& reader) {
        // Read first, so that the recorded hit holds the body; recorded before answering, so a
        // client that has its answer finds the request in Hits.
        const std::string body = ReadBody(reader);
        record(req, body);
        std::string code;
        // The last "name" field wins; a form without one records an empty code.
        for (const auto& [name, value] : DecodeForm(body))
            if (name == "name") code = value;
        {
            std::lock_guard lock(m_mutex);
            m_redeemed.push_back(code);
        }
        if (!m_options.recordsFolder.empty()) AppendFile(m_options.recordsFolder + "/redeemed.txt", code + "\n");
        res.set_content("1", kTextType);
    });
    http.Post(Exactly(kSubmitPath), [this, record](const httplib::Request& req, httplib::Response& res,
                                                   const httplib::ContentReader& reader) {
        const std::string body = ReadBody(reader);
        record(req, body);
        Fields fields = DecodeForm(body);
        std::size_t number = 0;
        {
            // Number and insertion share one lock, so simultaneous submissions get different
            // numbers, starting at 1.
            std::lock_guard lock(m_mutex);
            m_submitted.push_back(fields);
            number = m_submitted.size();
        }
        if (!m_options.recordsFolder.empty()) {
            std::string entry = "--- news item " + std::to_string(number) + "\n";
            for (const auto& [name, value] : fields) {
                if (name != "icon") {
                    entry += name + ": " + value + "\n";
                    continue;
                }
                const std::string png = m_options.recordsFolder + "/submitted-" + std::to_string(number) + ".png";
                const auto icon = FromBase64(value);
                if (icon) std::ofstream(png, std::ios::binary) << *icon;
                entry += "icon: " + std::to_string(value.size()) + " Base64 letters" + (icon ? ", saved as " + png : ", not Base64") + "\n";
            }
            AppendFile(m_options.recordsFolder + "/submitted.txt", entry);
        }
        res.set_content("News received: " + std::to_string(fields.size()) + " fields", kTextType);
    });
    // Anything else is recorded too, so a test sees a misspelt path, and answered 404 with no body.
    http.Get(".*", [record](const httplib::Request& req, httplib::Response& res) {
        record(req);
        res.status = 404;
        res.set_content("", kTextType);
    });
    http.Post(".*", [record](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        record(req, ReadBody(reader));
        res.status = 404;
        res.set_content("", kTextType);
    });
    // Runs after the handler and before the status line is sent, so an overridden request is still
    // recorded and keeps its body. The lookup uses the path without its query, unlike Hit::target.
    http.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(m_mutex);
        if (auto it = m_statuses.find(req.path); it != m_statuses.end() && it->second != 0) res.status = it->second;
    });

    // httplib listens with a backlog of 5, so a seventh connection made at the same moment (a
    // scene start asks for seven answers at once) would wait a second for its SYN to be sent
    // again; listening again on the bound socket raises the backlog.
    int listening = -1;
    // Called while the bind below creates the socket, when the local it refers to still exists.
    // This callback replaces httplib's own, hence the explicit call for the default options.
    http.set_socket_options([&listening](socket_t socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    // With port 0 the system picks the number, and BaseUrl then reports that one.
    m_port = m_options.port == 0 ? http.bind_to_any_port(m_options.host)
                                 : (http.bind_to_port(m_options.host, m_options.port) ? m_options.port : -1);
    if (m_port <= 0 || listening < 0 || ::listen(listening, 128) != 0) {
        m_error = "cannot listen on " + m_options.host + ":" + std::to_string(m_options.port);
        m_server.reset();
        m_port = 0;
        return false;
    }
    m_server->thread = std::thread([&http] { http.listen_after_bind(); });
    // httplib's stop() does nothing until its loop runs, so Start returns only once it does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!http.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    if (!http.is_running()) {
        m_error = "the server did not start";
        Stop();
        return false;
    }
    return true;
}

// The order matters: stop ends the loop, join waits for handlers that still use `this`, and only
// then may the server be destroyed. Don't call this with m_mutex held, since handlers need it to
// finish. A second call finds no server and returns; the records stay readable.
void DevService::Stop()
{
    if (!m_server) return;
    m_server->http.stop();
    if (m_server->thread.joinable()) m_server->thread.join();
    m_server.reset();
}

std::vector<Hit> DevService::Hits() const
{
    std::lock_guard lock(m_mutex);
    return m_hits;
}

std::vector<std::string> DevService::Redeemed() const
{
    std::lock_guard lock(m_mutex);
    return m_redeemed;
}

std::vector<Fields> DevService::Submitted() const
{
    std::lock_guard lock(m_mutex);
    return m_submitted;
}

} // namespace sg::devservice
