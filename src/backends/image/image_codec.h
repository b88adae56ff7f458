#pragma once
// Base64, PNG and JPEG through well-kept libraries: OpenSSL's Base64, libpng and libjpeg. Remote
// icons arrive through it, so a picture larger than kMaxPixels is refused before anything is
// allocated for it.

#include "platform/kits/codec.h"

namespace sg {

class ImageCodec : public Codec {
public:
    /// The largest picture decoded or encoded, in pixels (4096 x 4096).
    static constexpr long long kMaxPixels = 4096LL * 4096LL;

    std::string Base64Encode(const std::vector<std::uint8_t>& bytes) const override;
    std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) const override;
    std::optional<std::vector<std::uint8_t>> EncodePng(const Picture& picture) const override;
    std::optional<Picture> DecodeImage(const std::vector<std::uint8_t>& file) const override;
};

} // namespace sg
