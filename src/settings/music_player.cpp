/*
 * Plays a list of audio files through one AudioSource. Start and the file picker both end in
 * LoadMusic, which replaces the list without touching playback. Next, previous, the on switch and
 * the end of a track all go through PlayCurrent, which corrects the position, loads the clip and
 * drops files that fail. Pitch and _playing work separately: pitch holds or releases the sound,
 * while _playing decides whether Update may move on to another track.
 */
#include "settings/music_player.h"

#include <string>

#include "platform/game_object.h"
#include "platform/kits/file_picker.h"
#include "platform/kits/music_files.h"
#include "platform/kits/permissions.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/widgets.h"

namespace sg {
namespace {

constexpr std::string_view kPattern = "*.mp3";
constexpr std::string_view kAudioFiles = "audio/*";

void Show(GameObject* o, bool shown)
{
    if (o) o->SetActive(shown);
}

/// The file name without its folder and extension.
std::string TrackName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A dot at position 0 is not taken as the start of an extension, so ".mp3" stays whole, while
    // "/music/b.live.mp3" becomes "b.live".
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

} // namespace

void Music_Player::Start()
{
    MusicFiles* files = Kits().musicFiles;
    const std::string folder = !defaultFolder.empty() ? defaultFolder : files ? files->DefaultFolder() : std::string();
    // Reading shared storage needs the player's permission; the folder is listed once it is given.
    Permissions* permissions = Kits().permissions;
    if (permissions && !permissions->HasPermission(Permissions::kReadExternalStorage)) {
        // The answer may arrive after this component is gone, so the callback holds a Ref and
        // checks it instead of using a bare pointer.
        Ref<Music_Player> self = this;
        permissions->RequestPermission(Permissions::kReadExternalStorage, [self, folder](bool granted) {
            if (Music_Player* player = self.get(); player && granted) player->LoadMusic(folder);
        });
        return;
    }
    LoadMusic(folder);
}

void Music_Player::LoadMusic(std::string path)
{
    // currentTrack is left alone here, and PlayCurrent brings it back into range when the new list
    // is shorter. Without a music files kit the list stays empty.
    musicFiles.clear();
    if (MusicFiles* files = Kits().musicFiles) musicFiles = files->ListFiles(path, kPattern);
}

void Music_Player::LoadPath()
{
    FilePicker* picker = Kits().filePicker;
    if (!picker) {
        LogWarning("music", "no file picker on this device");
        return;
    }
    Ref<Music_Player> self = this;
    picker->PickFile(kAudioFiles, [self](std::optional<std::string> picked) {
        Music_Player* player = self.get();
        if (!player) return;
        if (!picked) {
            LogInfo("music", "Operation Cancelled");
            return;
        }
        // The picked file's folder: every piece of the path but the last, joined again.
        player->_finalPath.clear();
        std::vector<std::string> pieces;
        std::size_t start = 0;
        // For "/music/rock/a.mp3" the pieces are "", "music" and "rock", and sentences receives
        // "a.mp3". The empty first piece brings back the leading slash when they are joined,
        // giving "/music/rock".
        for (std::size_t slash; (slash = picked->find('/', start)) != std::string::npos; start = slash + 1)
            pieces.push_back(picked->substr(start, slash - start));
        player->sentences = picked->substr(start);
        for (std::size_t i = 0; i < pieces.size(); ++i) player->_finalPath += (i ? "/" : "") + pieces[i];
        // A file directly under the root, such as "/a.mp3", has one empty piece and joins to
        // nothing, so the root is put back by hand.
        if (player->_finalPath.empty() && picked->starts_with('/')) player->_finalPath = "/";
        player->LoadMusic(player->_finalPath);
    });
}

AudioClipPtr Music_Player::GetAudioClipFromFile(const std::string& path)
{
    MusicFiles* files = Kits().musicFiles;
    return files ? files->LoadClip("file://" + path) : nullptr;
}

bool Music_Player::PlayCurrent()
{
    // Each pass either returns or removes one entry, so the loop ends even when no file can be
    // loaded.
    while (!musicFiles.empty()) {
        // A shorter list than the last one (or Prv on an empty list) starts again at the top.
        if (currentTrack < 0 || currentTrack >= int(musicFiles.size())) currentTrack = 0;
        const std::string path = musicFiles[std::size_t(currentTrack)];
        if (AudioClipPtr clip = GetAudioClipFromFile(path)) {
            if (audioSource) {
                audioSource->clip = clip;
                audioSource->Play();
            }
            if (trackNameText) trackNameText->SetText(TrackName(path));
            return true;
        }
        LogWarning("music", "not a playable MP3, skipped: " + path);
        // Erasing moves the next track into the same position, so currentTrack needs no step. If
        // position 2 of three fails, two tracks remain and the range check above restarts at 0.
        musicFiles.erase(musicFiles.begin() + currentTrack);
    }
    return false;
}

void Music_Player::Play() { PlayCurrent(); }

void Music_Player::Update()
{
    if (!_playing || (audioSource && audioSource->IsPlaying()) || musicFiles.empty()) return;
    // With a single track the position wraps to 0 and the same track starts again.
    currentTrack = currentTrack + 1 >= int(musicFiles.size()) ? 0 : currentTrack + 1;
    PlayCurrent();
}

void Music_Player::Nxt()
{
    // Pitch is not changed here, so a track chosen while paused is loaded but stays held until the
    // pause toggle releases it.
    ++currentTrack;
    if (currentTrack >= int(musicFiles.size())) currentTrack = 0;
    Play();
}

void Music_Player::Prv()
{
    --currentTrack;
    // With four tracks, going back from 0 lands on 3.
    if (currentTrack < 0) currentTrack = int(musicFiles.size()) - 1;
    Play();
}

void Music_Player::Pause()
{
    const bool on = _offBtn && _offBtn->isOn();
    if (on) {
        // Switching off or pausing leaves the pitch at 0, so it is restored before the track
        // starts.
        if (audioSource) audioSource->pitch = 1;
        Play();
        if (_pause) {
            Show(&_pause->gameObject(), true);
            // Set silently so that this change does not notify the toggle's own listeners.
            _pause->SetIsOnWithoutNotify(true);
        }
        _playing = true;
        Show(_playBtn, false);
        Show(Buttons, true);
    } else {
        if (audioSource) audioSource->pitch = 0;
        Show(_playBtn, true);
        if (_pause) {
            Show(&_pause->gameObject(), false);
            _pause->SetIsOnWithoutNotify(false);
        }
        // Stops Update from starting another track while the player is off.
        _playing = false;
        Show(Buttons, false);
    }
}

void Music_Player::PauseBtn()
{
    // The toggle being on means the music runs; a missing toggle counts as paused.
    const bool on = _pause && _pause->isOn();
    if (audioSource) audioSource->pitch = on ? 1.0f : 0.0f;
    Show(_playBtn, !on);
}

void Music_Player::Volume(float value)
{
    // The value is held within 0 to 1, so 1.4 is applied as 1.
    if (audioSource) audioSource->volume = Clamp01(value);
}

void Music_Player::Describe(Describer& d)
{
    SG_FIELD(d, audioSource);
    SG_FIELD(d, musicFiles);
    SG_FIELD(d, currentTrack);
    SG_FIELD(d, trackNameText);
    SG_FIELD(d, _offBtn);
    SG_FIELD(d, _pause);
    SG_FIELD(d, _playBtn);
    SG_FIELD(d, Buttons);
    SG_FIELD(d, _playing);
    SG_FIELD(d, _finalPath);
    SG_FIELD(d, defaultFolder);
    d.Computed("tracks", [this] { return FieldValue(int(musicFiles.size())); });
    SG_OP(d, LoadMusic);
    SG_OP(d, LoadPath);
    SG_OP(d, Play);
    SG_OP(d, Nxt);
    SG_OP(d, Prv);
    SG_OP(d, Pause);
    SG_OP(d, PauseBtn);
    SG_OP(d, Volume);
}

} // namespace sg
