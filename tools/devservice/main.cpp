// devservice: the game web service for development, over HTTPS on this machine. See dev_service.h
// for the folder's files and README.md for running the game against it.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "devservice/dev_certificate.h"
#include "devservice/dev_service.h"

namespace {

void Usage()
{
    std::fprintf(stderr, "usage: devservice [--folder DIR] [--records DIR] [--host ADDRESS] [--port N]\n"
                         "  --folder   the answers' files (default: the sample folder of the sources)\n"
                         "  --records  where redemptions, submissions and the CA file go (default: ./devservice-records)\n"
                         "  --host     the address to listen on (default 127.0.0.1)\n"
                         "  --port     the port (default 8443; 0 picks a free one)\n");
}

} // namespace

// Exits with 2 for a bad command line, 1 when the certificate or the server fails, and 0 after a
// stop signal.
int main(int argc, char** argv)
{
    using sg::devservice::DevService;
    DevService::Options options;
    options.folder = SG_DEVSERVICE_SAMPLE;
    options.recordsFolder = "devservice-records";
    options.port = 8443;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Each option takes a value, so one in last place shows the usage even when its name is
        // known.
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        const std::string value = argv[++i];
        if (a == "--folder") options.folder = value;
        else if (a == "--records") options.recordsFolder = value;
        else if (a == "--host") options.host = value;
        else if (a == "--port") options.port = std::atoi(value.c_str());
        else {
            Usage();
            return 2;
        }
    }

    std::error_code error;
    std::filesystem::create_directories(options.recordsFolder, error);
    // Absolute, so the CA path printed below also works from another working directory.
    const std::string records = std::filesystem::absolute(options.recordsFolder).string();
    options.recordsFolder = records;
    // Besides the listening host the certificate names both loopback spellings, so a client may
    // use either and still pass the host name check.
    auto certificate = sg::devservice::MakeDevCertificate({options.host, "localhost", "127.0.0.1"});
    if (!certificate) {
        std::fprintf(stderr, "devservice: cannot make a certificate\n");
        return 1;
    }
    const std::string caFile = records + "/devservice-ca.pem";
    // Each run makes a new certificate and overwrites this file, so a client must load it again
    // after a restart. The temporary stream closes at the end of the statement, before the path is
    // printed. The private key is not written out.
    std::ofstream(caFile, std::ios::binary) << certificate->certificatePem;
    options.certificate = *certificate;

    // SIGINT and SIGTERM are taken by sigwait below, never by a handler on a server thread.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit this mask, so it must be set before Start creates them. A signal that
    // arrives before sigwait stays pending and is taken there.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    DevService service(options);
    // Set before Start so that the first request is logged too; the lambda runs on server threads.
    service.SetRequestLog([](const std::string& line) { std::cout << "devservice: " << line << std::endl; });
    if (!service.Start()) {
        std::fprintf(stderr, "devservice: %s\n", service.Error().c_str());
        return 1;
    }
    // BaseUrl is read after Start, when port 0 has become a real number.
    std::cout << "devservice: serving " << std::filesystem::absolute(options.folder).string() << " at "
              << service.BaseUrl() << "\n"
              << "devservice: CA file " << caFile << "\n"
              << "devservice: records in " << records << "\n"
              << "devservice: play with  streetgarage --service-url " << service.BaseUrl() << " --service-ca " << caFile
              << std::endl;
    int received = 0;
    sigwait(&stopSignals, &received);
    std::cout << "devservice: stopped" << std::endl;
    return 0;
}
