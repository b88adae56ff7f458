// Pictures from the network: Base64 text, and the PNG or JPEG file inside it. The first byte picks
// the stage, so both are reached directly.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "backends/image/image_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const sg::ImageCodec codec;
    std::vector<std::uint8_t> file;
    if (data[0] & 1) {
        auto decoded = codec.Base64Decode(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
        if (!decoded) return 0;
        file = std::move(*decoded);
    } else {
        file.assign(data + 1, data + size);
    }
    if (auto picture = codec.DecodeImage(file)) {
        if (picture->width <= 0 || picture->height <= 0 ||
            picture->rgba.size() != std::size_t(picture->width) * std::size_t(picture->height) * 4 ||
            static_cast<long long>(picture->width) * picture->height > sg::ImageCodec::kMaxPixels)
            __builtin_trap();
        // What was decoded can be written again.
        if (!codec.EncodePng(*picture)) __builtin_trap();
    }
    return 0;
}
