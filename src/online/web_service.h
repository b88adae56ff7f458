#pragma once
// The game web service as every online component sees it: its paths, its three parsing rules, and
// the base class of the components that send requests to it. A request goes to the base address
// (an https origin, a setting of the game) followed by the path, with no query string.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/keys.h"
#include "platform/component.h"
#include "platform/kits/http.h"

namespace sg {

namespace service {

inline constexpr std::string_view kTo = "/rvl-db/to.php";                   ///< GET: one integer
inline constexpr std::string_view kInterstital = "/rvl-db/interstital.php"; ///< GET: free text
inline constexpr std::string_view kRewardAd = "/rvl-db/RewardAd.php";       ///< GET: free text
inline constexpr std::string_view kVersion = "/rvl-db/version.php";         ///< GET: one integer
inline constexpr std::string_view kSocial = "/rvl-social-Club/rv-sc.php";   ///< GET: links split at ';'
inline constexpr std::string_view kGiftCodes = "/gcodes/gc.php";            ///< GET: rows ended by ':'
inline constexpr std::string_view kManageGiftCode = "/gcodes/managegcode.php"; ///< POST form: name
inline constexpr std::string_view kNews = "/News/News.php";                 ///< GET: rows ended by '$'
inline constexpr std::string_view kDate = "/Date.php";                      ///< GET: date split at '/'
inline constexpr std::string_view kSubmitNews = "/News/SubmitNews.php";     ///< POST form: seven fields

inline constexpr char kLinkSeparator = ';';
inline constexpr char kGiftCodeRowEnd = ':';
inline constexpr char kGiftCodeFieldSeparator = '#';
inline constexpr char kNewsRowEnd = '$';
inline constexpr char kNewsFieldSeparator = '*';
inline constexpr char kDateSeparator = '/';

/// The text resource that, when registered, overrides the configured base address for a run.
inline constexpr std::string_view kServiceUrlOverride = "service-url";
/// The setting of config.json that holds the base address.
inline constexpr std::string_view kServiceUrlSetting = "serviceUrl";

} // namespace service

/// Split at c: every occurrence of c cuts the text; empty pieces count, so n cuts give n + 1 pieces.
std::vector<std::string> SplitAt(std::string_view text, char c);
/// Rows ended by c: the pieces of SplitAt but the last, so a row counts only when a c follows it;
/// only the first `maxRows` of them.
std::vector<std::string> RowsEndedBy(std::string_view text, char c, std::size_t maxRows = SIZE_MAX);
/// Integer: a decimal 32-bit signed number with optional surrounding white space and one optional
/// leading sign; nothing for anything else.
std::optional<std::int32_t> ParseInteger(std::string_view text);
/// An https origin ("https://" and a host, any port) with any trailing "/" taken off; empty, with
/// one log line, for anything else.
std::string HttpsOrigin(std::string_view address);

/// A component that sends requests to the game web service.
class WebServiceClient : public Component {
public:
    /// The service's base address, set when the scene is built.
    void SetServiceUrl(std::string baseUrl) { m_serviceUrl = std::move(baseUrl); }
    const std::string& ServiceUrl() const { return m_serviceUrl; }
    /// The base address followed by the path.
    std::string Url(std::string_view path) const;
    /// The names of the game's own entries, set when the scene is built; without them the global
    /// and per-profile keys are still known.
    void SetOwnKeys(std::shared_ptr<const keys::OwnKeys> ownKeys) { m_ownKeys = std::move(ownKeys); }

protected:
    /// Starts a GET of the address. Without an HTTP kit the request has already failed (empty body).
    HttpRequestPtr GetUrl(std::string_view url) const;
    /// Starts a GET of base address + path.
    HttpRequestPtr Get(std::string_view path) const { return GetUrl(Url(path)); }
    /// Starts a form POST to base address + path, fields in order.
    HttpRequestPtr PostForm(std::string_view path, const FormFields& fields) const;
    /// Whether a received text that the game would use whole as a key names one of the game's own
    /// entries instead; logs one line (`what` says what the text is) when it does.
    bool IsOwnKey(std::string_view key, std::string_view tag, std::string_view what) const;

private:
    std::string m_serviceUrl;
    std::shared_ptr<const keys::OwnKeys> m_ownKeys;
};

} // namespace sg
