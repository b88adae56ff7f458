#pragma once
// Sound through SDL2_mixer: one-shots, playing sound sources that follow their volume and pitch,
// and the global volume. Every clip sounds as a placeholder made in code from its name. Without a
// sound device everything is accepted and nothing is heard. A clip decoded from the player's
// files plays its own samples.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/audio/placeholder_sounds.h"
#include "platform/media.h"

namespace sg {

class MixerAudio : public AudioOutput {
public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    /// False when no device opened: the output is silent.
    bool HasDevice() const { return m_open; }

    void PlayOneShot(const AudioClip& clip, float volume, float pitch) override;
    void Play(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    void SetGlobalVolume(float volume) override;
    void SetMuted(bool muted) override;

    /// Follows the volume and pitch of the playing sources and forgets finished or destroyed ones;
    /// once a frame.
    void Update();
    /// The player's engine, for a car that has no engine sound of its own: on or off, with the
    /// revolutions (0..1 of the maximum) and the throttle (0..1).
    void SetEngineVoice(bool on, float revolutions, float throttle);

    struct Voice;
    struct Sound;

private:
    Sound* SoundFor(PlaceholderSound kind);
    Sound* SoundForClip(const AudioClip& clip);
    int StartVoice(Sound& sound, bool loop, float volume, float pitch);
    void EndVoice(int channel);

    bool m_open = false;
    bool m_muted = false;
    float m_volume = 1;
    int m_rate = 44100;
    std::map<PlaceholderSound, std::unique_ptr<Sound>> m_sounds;
    std::vector<std::unique_ptr<Voice>> m_voices; // one slot per reserved channel
    std::map<const AudioSource*, int> m_sourceChannel;
    int m_engineChannel = -1;
    std::unique_ptr<Sound> m_track;
};

} // namespace sg
