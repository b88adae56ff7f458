/*
 * Get() and PostForm() both go through Start(), which logs the call and hands back a request that
 * stays unfinished until Poll() completes it. The caller learns of the answer by checking
 * IsDone(), as nothing is called back.
 */
#include "backends/headless/fake_http.h"

#include <utility>

namespace sg {

class FakeHttp::Request : public HttpRequest {
public:
    explicit Request(std::string url) : m_url(std::move(url)) {}
    bool IsDone() const override { return m_done; }
    const std::string& Url() const override { return m_url; }
    const std::string& Body() const override { return m_body; }
    void Complete(std::string body)
    {
        m_body = std::move(body);
        m_done = true;
    }

private:
    std::string m_url;
    std::string m_body;
    bool m_done = false;
};

void FakeHttp::AddReply(std::string url, std::string body) { m_once[std::move(url)].push_back(std::move(body)); }

void FakeHttp::SetReply(std::string url, std::string body) { m_always[std::move(url)] = std::move(body); }

void FakeHttp::Poll()
{
    std::vector<std::shared_ptr<Request>> running;
    running.swap(m_running);
    for (auto& request : running) {
        auto once = m_once.find(request->Url());
        // One-time replies go first. With "a" and "b" added and "c" set, three requests for the
        // address get a, b, c. A used-up queue stays in the map, hence the empty check.
        if (once != m_once.end() && !once->second.empty()) {
            request->Complete(std::move(once->second.front()));
            once->second.pop_front();
        } else if (auto always = m_always.find(request->Url()); always != m_always.end()) {
            // Copied, not moved, since this reply must serve later requests too.
            request->Complete(always->second);
        } else if (!m_holdUnanswered) {
            request->Complete({});
        } else {
            // Held requests return to the list in their original order.
            m_running.push_back(std::move(request));
        }
    }
}

HttpRequestPtr FakeHttp::Get(std::string_view url)
{
    return Start({"GET", std::string(url), {}, {}});
}

HttpRequestPtr FakeHttp::PostForm(std::string_view url, const FormFields& fields)
{
    return Start({"POST", std::string(url), fields, EncodeForm(fields)});
}

HttpRequestPtr FakeHttp::Start(Recorded recorded)
{
    // Takes its copy of the address before the record is moved away on the next line.
    auto request = std::make_shared<Request>(recorded.url);
    m_requests.push_back(std::move(recorded));
    m_running.push_back(request);
    return request;
}

} // namespace sg
