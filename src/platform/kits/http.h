#pragma once
// HTTPS requests to the game web service. A request runs while the frames go on; it completes in
// a later frame on the main thread (when the program's per-frame Poll() delivers it), and a routine
// can wait for it (co_await WaitFor{request}). The status code is never looked at: any failure just
// gives an empty body.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/kits/pending.h"

namespace sg {

/// Form fields in the order they are sent.
using FormFields = std::vector<std::pair<std::string, std::string>>;

class HttpRequest : public Pending {
public:
    /// The address asked for.
    virtual const std::string& Url() const = 0;
    /// The response body as text once done; empty while running and after any failure.
    virtual const std::string& Body() const = 0;
};
using HttpRequestPtr = std::shared_ptr<const HttpRequest>;

class Http {
public:
    virtual ~Http() = default;
    /// Starts a GET of the address (no query string, cookies or extra headers).
    virtual HttpRequestPtr Get(std::string_view url) = 0;
    /// Starts a POST of the fields as an URL-encoded form (UTF-8), with a known length.
    virtual HttpRequestPtr PostForm(std::string_view url, const FormFields& fields) = 0;
    /// Completes the requests whose transfer has ended; the program calls it once at the start of
    /// every frame, on the main thread, and never from game code.
    virtual void Poll() = 0;
};

/// One name or value encoded for an application/x-www-form-urlencoded body: letters, digits and
/// "*-._" as they are, a blank as "+", every other byte as "%XX".
std::string FormUrlEncode(std::string_view text);
/// The form body: encoded name=value pairs joined by "&", in field order.
std::string EncodeForm(const FormFields& fields);

} // namespace sg
