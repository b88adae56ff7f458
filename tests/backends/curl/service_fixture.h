#pragma once
// The development service on 127.0.0.1 with a certificate made for this test run, answering from a
// folder of its own, and the options of a client that trusts it. No network beyond loopback.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "backends/curl/curl_http.h"
#include "devservice/dev_certificate.h"
#include "devservice/dev_service.h"

namespace sg::test {

/// A folder of its own under the system's temporary folder, removed with its content afterwards.
class TempFolder {
public:
    TempFolder()
    {
        static std::atomic<int> counter{0};
        m_path = std::filesystem::temp_directory_path() /
                 ("sg-online-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string Path() const { return m_path.string(); }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    /// Writes the file byte for byte.
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(File(name), std::ios::binary | std::ios::trunc) << bytes;
    }
    void Remove(const std::string& name) const { std::filesystem::remove(File(name)); }

private:
    std::filesystem::path m_path;
};

/// This run's certificate for 127.0.0.1, made once.
inline const devservice::DevCertificate& RunCertificate()
{
    static const devservice::DevCertificate certificate = [] {
        auto made = devservice::MakeDevCertificate({"127.0.0.1", "localhost"});
        if (!made) ADD_FAILURE() << "no certificate for the test run";
        return made.value_or(devservice::DevCertificate{});
    }();
    return certificate;
}

/// A started development service and the CA file a client needs to trust it.
struct ServiceFixture {
    TempFolder answers;
    TempFolder records;
    std::string caFile = records.File("ca.pem");
    devservice::DevService service{Options(RunCertificate())};

    ServiceFixture()
    {
        records.Write("ca.pem", RunCertificate().certificatePem);
        EXPECT_TRUE(service.Start()) << service.Error();
    }

    devservice::DevService::Options Options(const devservice::DevCertificate& certificate) const
    {
        devservice::DevService::Options o;
        o.folder = answers.Path();
        o.recordsFolder = records.Path();
        o.certificate = certificate;
        return o;
    }

    /// A client that trusts this run's certificate, with short time-outs for a loopback service.
    CurlHttp::Options Trusting() const
    {
        CurlHttp::Options o;
        o.extraCaFile = caFile;
        o.connectTimeoutMs = 3000;
        o.totalTimeoutMs = 8000;
        return o;
    }

    /// The address of one of the service's paths.
    std::string Url(const std::string& path) const { return service.BaseUrl() + path; }
    /// The request targets the service received, in order.
    std::vector<std::string> Targets() const
    {
        std::vector<std::string> out;
        for (const auto& hit : service.Hits()) out.push_back(hit.method + " " + hit.target);
        return out;
    }
};

/// How long a test waits at most for loopback transfers to end.
inline constexpr std::chrono::seconds kNetworkDeadline{10};

} // namespace sg::test
