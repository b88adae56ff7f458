/*
 * Converts bytes to Base64 text and back, and answers picture requests with a warning and no
 * result. Encoding packs three bytes into a 24-bit number and cuts it into four letters; decoding
 * runs the same steps backwards and gives up on the first malformed group.
 */
#include "backends/headless/headless_codec.h"

#include "platform/log.h"

namespace sg {

namespace {

// A letter's position is its 6-bit value; SextetOf is the inverse and must stay in step.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int SextetOf(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

std::string HeadlessCodec::Base64Encode(const std::vector<std::uint8_t>& bytes) const
{
    std::string out;
    // Rounds up to whole groups of four letters: 4 bytes need (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t n = std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += kAlphabet[n >> 6 & 63];
        out += kAlphabet[n & 63];
    }
    std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, and the missing ones count as zero. The single byte 77 gives
        // the values 19 and 16, so "TQ==".
        std::uint32_t n = std::uint32_t(bytes[i]) << 16 | (rest == 2 ? std::uint32_t(bytes[i + 1]) << 8 : 0);
        out += kAlphabet[n >> 18 & 63];
        out += kAlphabet[n >> 12 & 63];
        out += rest == 2 ? kAlphabet[n >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> HeadlessCodec::Base64Decode(std::string_view text) const
{
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!IsBlank(c)) compact += c;
    // Blanks are dropped first, so wrapped text is accepted, but padding may not be left out.
    // Empty text passes and yields an empty result rather than a failure.
    if (compact.size() % 4 != 0) return std::nullopt;

    std::vector<std::uint8_t> out;
    out.reserve(compact.size() / 4 * 3);
    for (std::size_t i = 0; i < compact.size(); i += 4) {
        const bool lastQuad = i + 4 == compact.size();
        int padding = 0;
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            char c = compact[i + k];
            int v = SextetOf(c);
            // Tested before the value check because SextetOf gives -1 for "=". Padding is valid
            // only as the third or fourth letter of the last group.
            if (c == '=' && lastQuad && k >= 2) {
                ++padding;
                v = 0;
            } else if (v < 0 || padding > 0) {
                // A bad letter, or a letter after padding.
                return std::nullopt;
            }
            n = n << 6 | std::uint32_t(v);
        }
        // Each "=" stands for one byte less: "TQ==" has padding 2 and yields only the byte 77.
        out.push_back(std::uint8_t(n >> 16));
        if (padding < 2) out.push_back(std::uint8_t(n >> 8));
        if (padding < 1) out.push_back(std::uint8_t(n));
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> HeadlessCodec::EncodePng(const Picture& picture) const
{
    LogWarning("codec", "PNG encoding is not available in this build (" + std::to_string(picture.width) + "x" +
                            std::to_string(picture.height) + " picture dropped)");
    // Callers have to handle the empty result; nothing is encoded here.
    return std::nullopt;
}

std::optional<Picture> HeadlessCodec::DecodeImage(const std::vector<std::uint8_t>& file) const
{
    LogWarning("codec", "PNG/JPEG decoding is not available in this build (" + std::to_string(file.size()) +
                            " bytes ignored)");
    return std::nullopt;
}

} // namespace sg
