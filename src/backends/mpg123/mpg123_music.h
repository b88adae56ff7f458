#pragma once
// The player's music through libmpg123: a folder's files by name pattern, and MP3 tracks decoded
// whole into interleaved stereo samples. A file that does not decode gives no clip.

#include <string>

#include "platform/kits/music_files.h"

namespace sg {

class Mpg123Music : public MusicFiles {
public:
    /// `defaultFolder`: listed when the player's scene starts (the phone's music folder, or the
    /// desktop's music folder).
    explicit Mpg123Music(std::string defaultFolder);
    ~Mpg123Music() override;
    Mpg123Music(const Mpg123Music&) = delete;
    Mpg123Music& operator=(const Mpg123Music&) = delete;

    std::string DefaultFolder() const override { return m_defaultFolder; }
    std::vector<std::string> ListFiles(std::string_view folder, std::string_view pattern) const override;
    AudioClipPtr LoadClip(std::string_view address) override;

    /// Whether `name` matches a pattern of "*" and literal text, letter case ignored.
    static bool Matches(std::string_view name, std::string_view pattern);
    /// The desktop's music folder: $XDG_MUSIC_DIR, else ~/Music.
    static std::string DesktopMusicFolder();

private:
    std::string m_defaultFolder;
    bool m_ready = false;
};

} // namespace sg
