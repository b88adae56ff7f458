#pragma once
// HTTPS through libcurl. Transfers run on one worker thread of this backend, so no TLS handshake
// or slow server ever costs a frame; finished transfers wait there until Poll() hands them to their
// requests on the main thread, in a later frame than the one that started them.
//
// Certificates are always verified, against the system's CA store and, for development, an extra
// CA file. Only https addresses are fetched. Connect and total time-outs are the backend's, so a
// dead service ends as an empty body like every other failure; the status code is never examined.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/kits/http.h"

namespace sg {

class CurlHttp : public Http {
public:
    struct Options {
        /// A PEM file of CA certificates trusted besides the system's store; empty for none.
        std::string extraCaFile;
        /// Time allowed to connect, including the TLS handshake, in milliseconds.
        long connectTimeoutMs = 10000;
        /// Time allowed for a whole transfer, in milliseconds.
        long totalTimeoutMs = 30000;
        /// A longer response body fails the request (the service's bodies are a few kilobytes).
        std::size_t maxBodyBytes = std::size_t(8) << 20;
    };

    CurlHttp();
    explicit CurlHttp(Options options);
    /// Stops the worker; requests still running stay not done.
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    HttpRequestPtr Get(std::string_view url) override;
    HttpRequestPtr PostForm(std::string_view url, const FormFields& fields) override;
    /// Completes the requests whose transfer has ended and logs each failure; main thread only.
    void Poll() override;

    /// Requests started and not yet completed by Poll().
    std::size_t InFlight() const { return m_inFlight; }
    /// Blocks until no transfer is running on the worker or `limit` has passed; true when none is.
    /// For tests and tools only: the game never waits for the network.
    bool WaitUntilSettled(std::chrono::milliseconds limit) const;

private:
    class Request;
    struct Worker;
    HttpRequestPtr Start(std::string_view method, std::string_view url, std::string body, bool post);

    std::unique_ptr<Worker> m_worker;
    std::size_t m_inFlight = 0;
};

} // namespace sg
