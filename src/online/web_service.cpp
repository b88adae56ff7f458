/*
 * Builds requests from the base address and a path, and holds the text rules that turn the answers
 * into pieces, rows and numbers. When there is no HTTP kit, the request functions return a
 * finished request with an empty body, so callers wait and read the body the same way in both
 * cases.
 */
#include "online/web_service.h"

#include <charconv>
#include <memory>

#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/services.h"
#include "platform/web_address.h"

namespace sg {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

/// What a request is when there is no HTTP kit: done at once, with nothing received.
class FailedRequest : public HttpRequest {
public:
    explicit FailedRequest(std::string url) : m_url(std::move(url)) {}
    // Done from the start, so a routine waiting on it is not left waiting for an answer that
    // cannot come.
    bool IsDone() const override { return true; }
    const std::string& Url() const override { return m_url; }
    const std::string& Body() const override { return m_body; }

private:
    std::string m_url;
    std::string m_body;
};

HttpRequestPtr Failed(std::string_view url)
{
    LogWarning("service", "no HTTP kit: " + std::string(url) + " is not requested");
    return std::make_shared<FailedRequest>(std::string(url));
}

} // namespace

std::vector<std::string> SplitAt(std::string_view text, char c)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t cut = text.find(c, start);
        if (cut == std::string_view::npos) break;
        pieces.emplace_back(text.substr(start, cut - start));
        start = cut + 1;
    }
    // Added even when nothing follows the last cut: "a;b;" gives "a", "b" and "", and an empty
    // text gives one empty piece, so the result is never empty.
    pieces.emplace_back(text.substr(start));
    return pieces;
}

std::vector<std::string> RowsEndedBy(std::string_view text, char c, std::size_t maxRows)
{
    std::vector<std::string> rows;
    std::size_t start = 0;
    while (rows.size() < maxRows) {
        const std::size_t cut = text.find(c, start);
        // Text after the last terminator is dropped: "a$b$c" gives "a" and "b". An empty body
        // therefore gives no rows, unlike SplitAt.
        if (cut == std::string_view::npos) break;
        rows.emplace_back(text.substr(start, cut - start));
        start = cut + 1;
    }
    return rows;
}

std::optional<std::int32_t> ParseInteger(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // from_chars takes a minus but no plus; a second sign after the plus is still refused below.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The number must use up the whole text: "12a" stops early and is refused, as are an empty
    // text and 2147483648, which is one above the range.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string HttpsOrigin(std::string_view address)
{
    while (!address.empty() && address.back() == '/') address.remove_suffix(1);
    const std::optional<WebAddress> parsed = ParseWebAddress(address);
    if (!parsed || parsed->scheme != "https" || !parsed->rest.empty()) {
        LogError("service", "the service address \"" + std::string(address) + "\" is not an https origin; nothing is requested");
        return {};
    }
    return std::string(address);
}

std::string WebServiceClient::Url(std::string_view path) const
{
    std::string url = m_serviceUrl;
    url += path;
    return url;
}

HttpRequestPtr WebServiceClient::GetUrl(std::string_view url) const
{
    Http* http = Kits().http;
    return http ? http->Get(url) : Failed(url);
}

HttpRequestPtr WebServiceClient::PostForm(std::string_view path, const FormFields& fields) const
{
    Http* http = Kits().http;
    const std::string url = Url(path);
    return http ? http->PostForm(url, fields) : Failed(url);
}

bool WebServiceClient::IsOwnKey(std::string_view key, std::string_view tag, std::string_view what) const
{
    // Stands in while SetOwnKeys has not supplied a list; it is built once and shared by every
    // component.
    static const keys::OwnKeys kFixedOnly;
    const keys::OwnKeys& own = m_ownKeys ? *m_ownKeys : kFixedOnly;
    // The profile name is read from the store on each call, so the check follows the name stored
    // at that moment.
    if (!own.Contains(key, keys::ProfileName(Store()))) return false;
    LogWarning(tag, "refused " + std::string(what) + " \"" + std::string(key) + "\": it names one of the game's own entries");
    return true;
}

} // namespace sg
