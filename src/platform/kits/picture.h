#pragma once
// A picture as the coding, gallery and advert kits pass it: 8-bit RGBA, rows top to bottom.

#include <cstdint>
#include <vector>

namespace sg {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; ///< width * height * 4 bytes
    friend bool operator==(const Picture&, const Picture&) = default;
};

} // namespace sg
