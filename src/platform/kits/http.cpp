/*
 * Builds a form body: EncodeForm joins the pairs, and FormUrlEncode escapes each name and value so
 * their own "&" and "=" cannot pass for separators.
 */
#include "platform/kits/http.h"

namespace sg {

std::string FormUrlEncode(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Unsigned, so bytes from 0x80 up still index kHex within 0..15: 0xC3 becomes "%C3".
    for (unsigned char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
                     c == '-' || c == '.' || c == '_';
        if (plain) {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string EncodeForm(const FormFields& fields)
{
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += FormUrlEncode(name);
        body += '=';
        body += FormUrlEncode(value);
    }
    return body;
}

} // namespace sg
