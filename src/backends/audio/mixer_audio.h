#pragma once
// Sound through SDL2's audio device, mixed here: one-shots, playing sound sources that follow their
// volume and pitch, the sound of driving made as it plays, and the global volume. Every clip sounds as the sound made
// in code for its name. Without a sound device everything is accepted and nothing is heard. A clip
// decoded from the player's files plays its own samples.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backends/audio/driving_synth.h"
#include "backends/audio/generated_sounds.h"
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
    /// What the driving sounds follow now (engine, tyres, wind, turbo, nitrous, siren); once a
    /// frame. All quiet for a second stops the voice until something sounds again.
    void SetDriving(const DrivingSound& sound);
    /// One-shots the game has asked for so far.
    int OneShotCount() const { return m_oneShots; }
    /// A generated sound at `volume` (0..1).
    void PlayGenerated(GeneratedSound kind, float volume);

    struct Voice;
    struct Sound;
    struct Channels;

private:
    Sound* SoundFor(GeneratedSound kind);
    Sound* SoundForClip(const AudioClip& clip);
    void Set(int channel, const Sound* sound, Voice* voice, DrivingSynth* synth, float volume);
    void PlayOnFreeChannel(const Sound& sound, float volume);
    int StartVoice(Sound& sound, bool loop, float volume, float pitch);
    void EndVoice(int channel);
    void StopDriving();

    std::unique_ptr<Channels> m_mix;
    std::uint32_t m_device = 0; ///< SDL's audio device
    bool m_open = false;
    bool m_muted = false;
    float m_volume = 1;
    int m_rate = 44100;
    std::map<GeneratedSound, std::unique_ptr<Sound>> m_sounds;
    std::vector<std::unique_ptr<Voice>> m_voices; // one slot per reserved channel
    std::map<const AudioSource*, int> m_sourceChannel;
    std::unique_ptr<DrivingSynth> m_synth;
    bool m_synthPlaying = false;
    int m_oneShots = 0;
    int m_quietFrames = 0;
    std::unique_ptr<Sound> m_track;
};

} // namespace sg
