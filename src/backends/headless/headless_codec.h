#pragma once
// Coding without image libraries: Base64 in full, PNG and JPEG not at all (they fail with a log
// line until an image backend is linked).

#include "platform/kits/codec.h"

namespace sg {

class HeadlessCodec : public Codec {
public:
    std::string Base64Encode(const std::vector<std::uint8_t>& bytes) const override;
    std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) const override;
    std::optional<std::vector<std::uint8_t>> EncodePng(const Picture& picture) const override;
    std::optional<Picture> DecodeImage(const std::vector<std::uint8_t>& file) const override;
};

} // namespace sg
