#pragma once
// The player's own MP3 files. When its scene starts it lists a fixed folder; the player can pick
// an audio file instead, and the folder of that file is listed. The list plays in order and wraps
// around, with next, previous, an on/off switch, a pause toggle and a volume slider. Pausing and
// switching off hold the sound at pitch 0, so it still counts as playing and the list waits.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class Label;
class Slider;
class Toggle;

class Music_Player : public Component {
    SG_COMPONENT(Music_Player)
public:
    AudioSource* audioSource = nullptr;
    /// Full paths of the listed MP3 files, in listing order.
    std::vector<std::string> musicFiles;
    int currentTrack = 0;
    /// The current track's file name without its extension.
    Label* trackNameText = nullptr;
    /// The on/off switch and the pause toggle (shown only while the player is on).
    Toggle* _offBtn = nullptr;
    Toggle* _pause = nullptr;
    /// The play symbol, shown while the music is paused or off.
    GameObject* _playBtn = nullptr;
    /// Next, previous and pause; shown only while the player is on.
    GameObject* Buttons = nullptr;
    bool _playing = false;
    std::string _finalPath;
    std::string sentences;
    /// The folder listed at the start; empty: the platform's music folder.
    std::string defaultFolder;

    /// Lists the MP3 files of `path` (not its sub-folders).
    void LoadMusic(std::string path);
    /// Opens the file picker for one audio file; its folder is listed.
    void LoadPath();
    /// Loads and plays the current track from its beginning; a track that does not decode is
    /// dropped from the list with one log line and the next one is tried.
    void Play();
    void Nxt();
    void Prv();
    /// The on/off switch.
    void Pause();
    /// The pause toggle.
    void PauseBtn();
    void Volume(float value);
    /// The whole track at `path`, loaded now; null when it does not decode.
    AudioClipPtr GetAudioClipFromFile(const std::string& path);

    void Start() override;
    void Update() override;
    void Describe(Describer& d) override;

private:
    /// Loads and plays `currentTrack`, dropping tracks that do not decode; false when none plays.
    bool PlayCurrent();
};

} // namespace sg
