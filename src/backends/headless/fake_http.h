#pragma once
// HTTP without a network: requests are recorded and answered by canned replies when Poll() runs
// (once a frame), so completions always arrive in a later frame, as over a real connection.
// A request without a reply fails (empty body) at the next Poll() unless unanswered requests are
// held.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/kits/http.h"

namespace sg {

class FakeHttp : public Http {
public:
    struct Recorded {
        std::string method; ///< "GET" or "POST"
        std::string url;
        FormFields fields;
        std::string body;   ///< the encoded form of a POST
    };

    /// Answers the next request for the address once with `body`; several queue up in order.
    void AddReply(std::string url, std::string body);
    /// Answers every request for the address with `body` when no one-time reply is queued.
    void SetReply(std::string url, std::string body);
    /// Keeps requests without a reply running (true) instead of failing them.
    void SetHoldUnanswered(bool hold) { m_holdUnanswered = hold; }
    /// Completes the running requests that have a reply, and fails the rest unless held.
    void Poll() override;
    /// Every request made, in order.
    const std::vector<Recorded>& Requests() const { return m_requests; }
    /// Requests still running.
    std::size_t RunningCount() const { return m_running.size(); }

    HttpRequestPtr Get(std::string_view url) override;
    HttpRequestPtr PostForm(std::string_view url, const FormFields& fields) override;

private:
    class Request;
    HttpRequestPtr Start(Recorded recorded);

    std::vector<Recorded> m_requests;
    std::vector<std::shared_ptr<Request>> m_running;
    std::map<std::string, std::deque<std::string>, std::less<>> m_once;
    std::map<std::string, std::string, std::less<>> m_always;
    bool m_holdUnanswered = false;
};

} // namespace sg
