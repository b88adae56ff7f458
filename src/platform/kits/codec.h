#pragma once
// Base64, PNG and JPEG coding of news icons and screenshots.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kits/picture.h"

namespace sg {

class Codec {
public:
    virtual ~Codec() = default;
    /// Standard Base64 (RFC 4648 alphabet, "=" padding), no line breaks.
    virtual std::string Base64Encode(const std::vector<std::uint8_t>& bytes) const = 0;
    /// The bytes of a standard Base64 text; blanks and line breaks are skipped; nothing when malformed.
    virtual std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) const = 0;
    /// The picture as a PNG file; nothing when encoding failed.
    virtual std::optional<std::vector<std::uint8_t>> EncodePng(const Picture& picture) const = 0;
    /// The picture of a PNG or JPEG file; nothing when it is neither or is damaged.
    virtual std::optional<Picture> DecodeImage(const std::vector<std::uint8_t>& file) const = 0;
};

} // namespace sg
