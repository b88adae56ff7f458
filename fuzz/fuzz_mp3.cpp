// The player's own MP3 files: any bytes in a file the music player lists decode to a clip of whole
// stereo samples, or to none.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "backends/mpg123/mpg123_music.h"
#include "platform/log.h"
#include "platform/media.h"

namespace {

namespace fs = std::filesystem;

const fs::path& File()
{
    static const fs::path file = [] {
        std::string pattern = (fs::temp_directory_path() / "sg-fuzz-mp3-XXXXXX").string();
        return fs::path(mkdtemp(pattern.data())) / "track.mp3";
    }();
    return file;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sg::SetLogSink([](sg::LogLevel, std::string_view, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static sg::Mpg123Music music(File().parent_path().string());
    std::ofstream(File(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (sg::AudioClipPtr clip = music.LoadClip("file://" + File().string())) {
        if (!clip->samples || clip->samples->size() % 2 != 0 || clip->sampleRate <= 0 || !(clip->length > 0) ||
            clip->length > 20 * 60 + 1)
            __builtin_trap();
    }
    return 0;
}
