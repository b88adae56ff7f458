/*
 * Fetches https addresses on one background thread with libcurl's multi interface and returns the
 * outcomes to the main thread. Start puts a transfer in a locked queue and wakes the worker, whose
 * loop begins it, drives it and moves its result to a finished list. Poll then takes that list and
 * completes the requests, so a request turns done only inside Poll. One lock covers both lists,
 * the running count and the stop flag.
 */
#include "backends/curl/curl_http.h"

#include <curl/curl.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "platform/log.h"

namespace sg {

namespace {

std::once_flag g_curlInit;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

class CurlHttp::Request : public HttpRequest {
public:
    Request(std::string method, std::string url) : m_method(std::move(method)), m_url(std::move(url)) {}
    bool IsDone() const override { return m_done; }
    const std::string& Url() const override { return m_url; }
    const std::string& Body() const override { return m_body; }
    const std::string& Method() const { return m_method; }
    void Complete(std::string body)
    {
        m_body = std::move(body);
        m_done = true;
    }

private:
    std::string m_method;
    std::string m_url;
    std::string m_body;
    bool m_done = false;
};

// Everything the worker thread touches. The main thread only queues transfers and takes finished
// ones, both under the lock; a Request object itself is read and written on the main thread only.
struct CurlHttp::Worker {
    struct Transfer {
        std::shared_ptr<Request> request;
        std::string url;
        std::string postBody;
        bool post = false;
        std::string body;
        bool tooLong = false;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::size_t maxBody = 0;
    };
    struct Finished {
        std::shared_ptr<Request> request;
        std::string body;
        std::string error; // empty on success
    };

    explicit Worker(Options o) : options(std::move(o))
    {
        // libcurl's global set-up has to come before its other calls, and happens once per process
        // however many CurlHttp objects there are.
        std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
        LoadCertificates();
        // Started last: Run reads the multi handle, the options and the certificate strings
        // without the lock, so they must be final by now.
        thread = std::thread([this] { Run(); });
    }

    ~Worker()
    {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // The wake-up cuts short a poll that could otherwise last up to a second. The join must
        // come before the clean-up, because Run uses the multi handle until it returns.
        curl_multi_wakeup(multi);
        thread.join();
        curl_multi_cleanup(multi);
    }

    void LoadCertificates()
    {
        if (options.extraCaFile.empty()) return;
        std::string extra = ReadFile(options.extraCaFile);
        if (extra.empty()) {
            LogError("http", "cannot read the extra CA file " + options.extraCaFile + "; only the system's CA store is trusted");
            return;
        }
        // An extra CA file must never take the system's store away. Where libcurl knows the system's
        // hashed CA folder, the file comes on top of it (and libcurl caches what it parsed); else
        // the file is appended to a copy of the system's bundle.
        std::string systemBundle;
        if (CURL* probe = curl_easy_init()) {
            char* folder = nullptr;
            char* bundle = nullptr;
            if (curl_easy_getinfo(probe, CURLINFO_CAPATH, &folder) == CURLE_OK && folder && std::filesystem::is_directory(folder))
                systemFolder = folder;
            else if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &bundle) == CURLE_OK && bundle)
                systemBundle = ReadFile(bundle);
            curl_easy_cleanup(probe);
        }
        if (!systemFolder.empty()) caFile = options.extraCaFile;
        else caBundle = systemBundle + "\n" + extra + "\n";
    }

    static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user)
    {
        auto* t = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        // A body of exactly maxBody bytes passes. With a limit of 100 and 90 bytes held, a chunk
        // of 10 is kept, while a chunk of 11 is refused whole.
        if (t->body.size() + n > t->maxBody) {
            t->tooLong = true;
            return 0; // ends the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }

    /// False when libcurl could not take the transfer; it has then been finished as failed.
    bool Begin(Transfer& t)
    {
        t.easy = curl_easy_init();
        t.maxBody = options.maxBodyBytes;
        // Even a transfer that never starts goes through Finish: Start has already counted it in
        // running, and its request would otherwise never be completed.
        if (!t.easy) {
            Finish(t, "no transfer handle");
            return false;
        }
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // At most one of the two strings is set. CURLOPT_CAINFO names just the extra file, so the
        // folder is given beside it to keep the system's certificates; when both strings are
        // empty, libcurl's defaults stay.
        if (!caFile.empty()) {
            curl_easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());
            curl_easy_setopt(e, CURLOPT_CAPATH, systemFolder.c_str());
        } else if (!caBundle.empty()) {
            // The blob struct itself may go out of scope, but its bytes are not copied, so
            // caBundle must stay unchanged while transfers use it.
            curl_blob blob{caBundle.data(), caBundle.size(), CURL_BLOB_NOCOPY};
            curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
        }
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Receive);
        // libcurl keeps this raw address for Receive, and Run reads it back through
        // CURLOPT_PRIVATE. The Transfer must therefore not move or die before Release, which is
        // why the lists hold it by unique_ptr.
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        if (t.post) {
            // A known length, so the form goes out with Content-Length and never in chunks; libcurl
            // sets the form content type itself. "Expect:" only stops it waiting for a 100 reply.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t.postBody.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.postBody.data());
            t.headers = curl_slist_append(nullptr, "Expect:");
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
        }
        if (const CURLMcode added = curl_multi_add_handle(multi, e); added != CURLM_OK) {
            Release(t);
            Finish(t, curl_multi_strerror(added));
            return false;
        }
        return true;
    }

    // Also takes a transfer without a handle or one the multi handle refused. The header list is
    // freed after the easy handle that refers to it, and clearing both pointers makes a second
    // call do nothing.
    void Release(Transfer& t)
    {
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
        }
        curl_slist_free_all(t.headers);
        t.easy = nullptr;
        t.headers = nullptr;
    }

    /// Hands the transfer's outcome to the main thread; an empty error means success.
    void Finish(Transfer& t, std::string error)
    {
        Finished f{std::move(t.request), {}, std::move(error)};
        if (f.error.empty()) f.body = std::move(t.body);
        std::lock_guard lock(mutex);
        finished.push_back(std::move(f));
        // Lowered under the same lock as the push, so whoever sees running at 0 knows that every
        // result has already reached the finished list.
        --running;
        if (running == 0) settled.notify_all();
    }

    // An over-long body ends in libcurl's general write error, so the flag set by Receive is
    // tested before that text is used, and the log names the real cause.
    void End(Transfer& t, CURLcode result)
    {
        Release(t);
        if (result == CURLE_OK) Finish(t, {});
        else if (t.tooLong) Finish(t, "the body is longer than " + std::to_string(t.maxBody) + " bytes");
        else Finish(t, curl_easy_strerror(result));
    }

    void Run()
    {
        std::vector<std::unique_ptr<Transfer>> active;
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> fresh;
            {
                std::lock_guard lock(mutex);
                if (stopping) break;
                fresh.swap(queued);
            }
            for (auto& t : fresh)
                if (Begin(*t)) active.push_back(std::move(t));
            int stillRunning = 0;
            curl_multi_perform(multi, &stillRunning);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &t);
                // Copied before End, since the message is no longer valid once its handle has been
                // removed.
                const CURLcode result = message->data.result;
                End(*t, result);
                std::erase_if(active, [t](const auto& a) { return a.get() == t; });
            }
            // Sleeps until a socket is ready, a libcurl timer is due, a wake-up arrives or a
            // second has passed. A wake-up sent before this call still ends it at once, so a
            // transfer queued just after the swap above is not left waiting.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        for (auto& t : active) Release(*t);
    }

    Options options;
    std::string caFile;       // the extra CA file, on top of the system's CA folder
    std::string systemFolder;
    std::string caBundle;     // or the system's bundle with the extra file appended
    CURLM* multi = nullptr;
    std::thread thread;
    mutable std::mutex mutex;
    mutable std::condition_variable settled;
    std::vector<std::unique_ptr<Transfer>> queued;
    std::vector<Finished> finished;
    int running = 0; // queued or transferring
    bool stopping = false;
};

CurlHttp::CurlHttp() : CurlHttp(Options{}) {}

CurlHttp::CurlHttp(Options options) : m_worker(std::make_unique<Worker>(std::move(options))) {}

CurlHttp::~CurlHttp() = default;

HttpRequestPtr CurlHttp::Get(std::string_view url) { return Start("GET", url, {}, false); }

HttpRequestPtr CurlHttp::PostForm(std::string_view url, const FormFields& fields)
{
    return Start("POST", url, EncodeForm(fields), true);
}

HttpRequestPtr CurlHttp::Start(std::string_view method, std::string_view url, std::string body, bool post)
{
    auto request = std::make_shared<Request>(std::string(method), std::string(url));
    auto transfer = std::make_unique<Worker::Transfer>();
    transfer->request = request;
    transfer->url = std::string(url);
    transfer->postBody = std::move(body);
    transfer->post = post;
    {
        // Queued and counted in one step, so WaitUntilSettled cannot see a count of 0 while this
        // transfer waits in the queue.
        std::lock_guard lock(m_worker->mutex);
        m_worker->queued.push_back(std::move(transfer));
        ++m_worker->running;
    }
    curl_multi_wakeup(m_worker->multi);
    // Touched without the lock because it belongs to the main thread. It falls in Poll, later than
    // running does: when a lone transfer has ended but Poll has not run, running is 0 and this is
    // 1.
    ++m_inFlight;
    return request;
}

void CurlHttp::Poll()
{
    std::vector<Worker::Finished> finished;
    {
        std::lock_guard lock(m_worker->mutex);
        if (m_worker->finished.empty()) return;
        finished.swap(m_worker->finished);
    }
    for (auto& f : finished) {
        if (!f.error.empty()) LogWarning("http", f.request->Method() + " " + f.request->Url() + " failed: " + f.error);
        f.request->Complete(std::move(f.body));
        --m_inFlight;
    }
}

bool CurlHttp::WaitUntilSettled(std::chrono::milliseconds limit) const
{
    std::unique_lock lock(m_worker->mutex);
    // True means the results are ready for Poll, not that the requests are done. With nothing
    // running it returns at once.
    return m_worker->settled.wait_for(lock, limit, [this] { return m_worker->running == 0; });
}

} // namespace sg
