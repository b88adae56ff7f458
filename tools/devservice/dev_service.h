#pragma once
// The development web service: the game's ten endpoints over HTTPS, answered from a folder of plain
// files that are read again on every request, so editing a file changes the next answer.
//
//   /rvl-db/to.php               ad_switch.txt          /gcodes/gc.php        gift_codes.txt
//   /rvl-db/interstital.php      interstitial_unit.txt  /News/News.php        news.txt
//   /rvl-db/RewardAd.php         reward_unit.txt        /Date.php             date.txt, else today
//   /rvl-db/version.php          version.txt            POST /gcodes/managegcode.php  recorded
//   /rvl-social-Club/rv-sc.php   links.txt              POST /News/SubmitNews.php     recorded
//
// A file is sent byte for byte; a missing one gives 404 with an empty body. In news.txt every
// "{icon:NAME}" is replaced by the standard Base64 of the folder's file NAME (a PNG or JPEG), so
// news rows can be written by hand. Without date.txt the date is today's: "YYYY/MM/DD/Weekday".
// Redeemed codes are appended to redeemed.txt and submitted news items to submitted.txt (their
// icons saved as submitted-N.png) in the records folder, and kept in memory for tests.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "devservice/dev_certificate.h"

namespace sg::devservice {

/// Form fields in the order they arrived.
using Fields = std::vector<std::pair<std::string, std::string>>;

/// One request as the service received it.
struct Hit {
    std::string method;
    std::string target; ///< the request target exactly as sent: path and any query
    Fields headers;     ///< names in lower case
    std::string body;
};

class DevService {
public:
    struct Options {
        std::string folder;        ///< the answers' files
        std::string recordsFolder; ///< where redemptions and submissions are written; empty: not written
        std::string host = "127.0.0.1";
        int port = 0; ///< 0: any free port
        DevCertificate certificate;
    };

    explicit DevService(Options options);
    /// Stops serving.
    ~DevService();
    DevService(const DevService&) = delete;
    DevService& operator=(const DevService&) = delete;

    /// Binds and serves on a thread of its own; false (with a message in Error()) when it cannot.
    bool Start();
    void Stop();
    const std::string& Error() const { return m_error; }
    int Port() const { return m_port; }
    /// "https://HOST:PORT", the game's service address.
    std::string BaseUrl() const;

    /// Every request received, in order.
    std::vector<Hit> Hits() const;
    /// Every redeemed code reported, in order.
    std::vector<std::string> Redeemed() const;
    /// Every submitted news item's fields, in order.
    std::vector<Fields> Submitted() const;

    /// Answers `path` with HTTP status `status` from now on, the body unchanged (0: the usual status).
    void SetStatus(const std::string& path, int status);

    /// Called with one line per request (for the tool's console); optional.
    void SetRequestLog(std::function<void(const std::string&)> log);

    /// Decodes an application/x-www-form-urlencoded body, keeping the fields' order.
    static Fields DecodeForm(const std::string& body);

private:
    struct Server;
    void Record(Hit hit);

    Options m_options;
    std::unique_ptr<Server> m_server;
    std::string m_error;
    int m_port = 0;
    mutable std::mutex m_mutex;
    std::vector<Hit> m_hits;
    std::vector<std::string> m_redeemed;
    std::vector<Fields> m_submitted;
    std::map<std::string, int, std::less<>> m_statuses;
    std::function<void(const std::string&)> m_log;
};

} // namespace sg::devservice
