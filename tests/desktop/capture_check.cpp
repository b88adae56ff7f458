// Checks the pictures the desktop test captured: each is a 1280 x 720 PNG and not blank (a drawn
// scene or screen has many distinct colours; a failed draw has one or two).

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unordered_set>
#include <vector>

#include "backends/image/image_codec.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr std::size_t kMinColours = 50;

bool Check(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::printf("FAIL %s: missing\n", path);
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto picture = sg::ImageCodec().DecodeImage(bytes);
    if (!picture) {
        std::printf("FAIL %s: not a picture\n", path);
        return false;
    }
    std::unordered_set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < picture->rgba.size(); i += 4)
        colours.insert(std::uint32_t(picture->rgba[i]) << 16 | std::uint32_t(picture->rgba[i + 1]) << 8 | picture->rgba[i + 2]);
    const bool ok = picture->width == kWidth && picture->height == kHeight && colours.size() >= kMinColours;
    std::printf("%s %s: %dx%d, %zu colours\n", ok ? "ok  " : "FAIL", path, picture->width, picture->height, colours.size());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: capture_check FILE.png...\n");
        return 2;
    }
    bool ok = true;
    for (int i = 1; i < argc; ++i) ok = Check(argv[i]) && ok;
    return ok ? 0 : 1;
}
