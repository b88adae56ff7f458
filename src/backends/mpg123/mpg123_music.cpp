#include "backends/mpg123/mpg123_music.h"

#include <mpg123.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/log.h"

namespace sg {
namespace {

constexpr std::string_view kFileScheme = "file://";
// Tracks longer than this are refused before decoding: a whole-file decode of an hour-long mix
// would hold about 600 MB.
constexpr double kMaxSeconds = 20 * 60;

// tolower is undefined for negative values, which a plain char can hold in non-ASCII names, hence
// the cast.
char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

bool MatchFrom(std::string_view name, std::string_view pattern)
{
    if (pattern.empty()) return name.empty();
    // A star tries every remaining suffix, the empty one included. For "Song.MP3" against "*.mp3"
    // the match comes at i = 4, where ".MP3" equals ".mp3" without regard to case.
    if (pattern[0] == '*') {
        for (std::size_t i = 0; i <= name.size(); ++i)
            if (MatchFrom(name.substr(i), pattern.substr(1))) return true;
        return false;
    }
    return !name.empty() && Lower(name[0]) == Lower(pattern[0]) && MatchFrom(name.substr(1), pattern.substr(1));
}

} // namespace

Mpg123Music::Mpg123Music(std::string defaultFolder) : m_defaultFolder(std::move(defaultFolder))
{
    m_ready = mpg123_init() == MPG123_OK;
    if (!m_ready) LogWarning("music", "the MP3 decoder did not start: no track will play");
}

Mpg123Music::~Mpg123Music()
{
    if (m_ready) mpg123_exit();
}

bool Mpg123Music::Matches(std::string_view name, std::string_view pattern) { return MatchFrom(name, pattern); }

std::string Mpg123Music::DesktopMusicFolder()
{
    // A variable that is set but empty counts as missing.
    if (const char* xdg = std::getenv("XDG_MUSIC_DIR"); xdg && *xdg) return xdg;
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/Music";
    return "Music";
}

std::vector<std::string> Mpg123Music::ListFiles(std::string_view folder, std::string_view pattern) const
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code overloads keep a missing or unreadable folder from throwing; the list then
    // just ends early or stays empty.
    fs::directory_iterator it(fs::path(std::string(folder)), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (Matches(it->path().filename().string(), pattern)) files.push_back(it->path().string());
    }
    // Directory order differs between file systems; by name it is the same everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

AudioClipPtr Mpg123Music::LoadClip(std::string_view address)
{
    if (!m_ready || !address.starts_with(kFileScheme)) return nullptr;
    const std::string path(address.substr(kFileScheme.size()));
    int error = MPG123_OK;
    // The deleter frees the handle on every return path below.
    std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> h(mpg123_new(nullptr, &error), mpg123_delete);
    if (!h) return nullptr;
    // Always 16-bit stereo at the file's own rate, whatever the file holds.
    mpg123_param(h.get(), MPG123_FLAGS, MPG123_FORCE_STEREO | MPG123_QUIET, 0);
    if (mpg123_open(h.get(), path.c_str()) != MPG123_OK) return nullptr;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0) {
        mpg123_close(h.get());
        return nullptr;
    }
    // Clearing the accepted formats first leaves the next line's as the sole choice, so the
    // decoder has to convert to it. The cast to int16_t in the read loop relies on this.
    mpg123_format_none(h.get());
    mpg123_format(h.get(), rate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // The length may be an estimate, or negative when unknown, so the loop below checks the limit
    // again.
    const off_t frames = mpg123_length(h.get());
    if (frames > 0 && double(frames) / double(rate) > kMaxSeconds) {
        LogWarning("music", "track longer than 20 minutes, not loaded: " + path);
        mpg123_close(h.get());
        return nullptr;
    }
    auto samples = std::make_shared<std::vector<std::int16_t>>();
    if (frames > 0) samples->reserve(std::size_t(frames) * 2);
    std::vector<unsigned char> buffer(32768);
    for (;;) {
        std::size_t done = 0;
        const int r = mpg123_read(h.get(), buffer.data(), buffer.size(), &done);
        const auto* pcm = reinterpret_cast<const std::int16_t*>(buffer.data());
        // `done` counts bytes, so half of it is the number of samples. They are stored before the
        // result is examined, because the last read can deliver data together with its end mark.
        samples->insert(samples->end(), pcm, pcm + done / 2);
        // A track that passes the limit here is cut off and kept, unlike the refusal above. At
        // 44100 Hz the limit is 52,920,000 frames.
        if (double(samples->size()) / 2.0 / double(rate) > kMaxSeconds) break;
        if (r == MPG123_DONE) break;
        // A format notice is not an end, so reading goes on. Other results stop the loop, and what
        // was decoded so far still becomes the clip.
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) break;
    }
    mpg123_close(h.get());
    // Less than one stereo frame counts as nothing decoded.
    if (samples->size() < 2) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::filesystem::path(path).stem().string();
    // Two samples make one frame: 88200 samples at 44100 Hz last one second.
    clip->length = float(double(samples->size() / 2) / double(rate));
    clip->sampleRate = int(rate);
    clip->samples = std::move(samples);
    return clip;
}

} // namespace sg
