#include "backends/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/game_object.h"
#include "platform/log.h"

namespace sg {

namespace {
// Sources get channels of their own (reserved, so one-shots never take them); one-shots share
// the rest.
constexpr int kSourceChannels = 16;
constexpr int kOneShotChannels = 16;
/// The driving voice's own reserved channel, after the sources'.
constexpr int kSynthChannel = kSourceChannels;
/// Frames of silence from every driving sound before its voice stops.
constexpr int kQuietFrames = 60;
} // namespace

struct MixerAudio::Sound {
    std::vector<Sint16> frames; ///< interleaved stereo
    /// A decoded file's samples, played in place of `frames`, and its rate over the device's.
    std::shared_ptr<const std::vector<std::int16_t>> decoded;
    double rateRatio = 1;
    Mix_Chunk* chunk = nullptr;
    const std::vector<Sint16>& Samples() const { return decoded ? *decoded : frames; }
    ~Sound()
    {
        if (chunk) Mix_FreeChunk(chunk);
    }
};

// A source's pitch is applied by resampling its sound on the mixer's thread, inside a channel
// effect that overwrites what the channel would have played.
struct MixerAudio::Voice {
    const Sound* sound = nullptr;
    std::atomic<float> pitch{1};
    double position = 0; ///< in frames; touched only on the mixer's thread
    bool loop = false;
    std::weak_ptr<const bool> life; ///< the source's; expired once it is destroyed
    const AudioSource* source = nullptr;
};

namespace {

void PitchEffect(int, void* stream, int len, void* udata)
{
    auto* v = static_cast<MixerAudio::Voice*>(udata);
    auto* out = static_cast<Sint16*>(stream);
    const int frames = len / 4;
    const auto& src = v->sound->Samples();
    const double count = double(src.size() / 2);
    const float pitch = v->pitch.load(std::memory_order_relaxed);
    // Pitch 0 holds the sound where it is: paused, still playing.
    if (pitch <= 0.001f) {
        std::memset(out, 0, std::size_t(len));
        return;
    }
    const double step = std::clamp(double(pitch), 0.05, 4.0) * v->sound->rateRatio;
    double pos = v->position;
    for (int i = 0; i < frames; ++i) {
        if (pos >= count) {
            if (!v->loop) {
                std::memset(out + i * 2, 0, std::size_t(frames - i) * 4);
                break;
            }
            pos = std::fmod(pos, count);
        }
        std::size_t a = std::size_t(pos);
        std::size_t b = a + 1 < std::size_t(count) ? a + 1 : (v->loop ? 0 : a);
        double f = pos - double(a);
        out[i * 2] = Sint16(src[a * 2] * (1 - f) + src[b * 2] * f);
        out[i * 2 + 1] = Sint16(src[a * 2 + 1] * (1 - f) + src[b * 2 + 1] * f);
        pos += step;
    }
    v->position = pos;
}

// The driving voice overwrites the silent chunk its channel plays.
void SynthEffect(int, void* stream, int len, void* udata)
{
    static_cast<DrivingSynth*>(udata)->RenderStereo(static_cast<std::int16_t*>(stream), len / 4);
}

int MixVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

} // namespace

MixerAudio::MixerAudio()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogInfo("audio", std::string("no sound device, playing silent: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        LogInfo("audio", std::string("no sound device, playing silent: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_open = true;
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    m_rate = freq > 0 ? freq : 44100;
    Mix_AllocateChannels(kSourceChannels + 1 + kOneShotChannels);
    Mix_ReserveChannels(kSourceChannels + 1);
    m_voices.resize(kSourceChannels);
}

MixerAudio::~MixerAudio()
{
    if (!m_open) return;
    StopDriving();
    Mix_HaltChannel(-1);
    m_voices.clear();
    m_sounds.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudio::Sound* MixerAudio::SoundFor(GeneratedSound kind)
{
    auto& slot = m_sounds[kind];
    if (slot) return slot.get();
    slot = std::make_unique<Sound>();
    const std::vector<float> mono = SynthesizeSound(kind, m_rate);
    slot->frames.resize(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i)
        slot->frames[i * 2] = slot->frames[i * 2 + 1] = Sint16(std::clamp(mono[i], -1.0f, 1.0f) * 32000);
    slot->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(slot->frames.data()), Uint32(slot->frames.size() * 2));
    return slot.get();
}

void MixerAudio::PlayOneShot(const AudioClip& clip, float volume, float)
{
    ++m_oneShots;
    if (!m_open) return;
    Sound* s = SoundFor(GeneratedSoundFor(clip.name));
    if (!s->chunk) return;
    int channel = Mix_PlayChannel(-1, s->chunk, 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

int MixerAudio::StartVoice(Sound& sound, bool loop, float volume, float pitch)
{
    int channel = -1;
    for (int i = 0; i < kSourceChannels; ++i)
        if (!m_voices[std::size_t(i)]) {
            channel = i;
            break;
        }
    if (channel < 0 || !sound.chunk) return -1;
    auto voice = std::make_unique<Voice>();
    voice->sound = &sound;
    voice->loop = loop;
    voice->pitch = pitch;
    Mix_Volume(channel, MixVolume(volume));
    Mix_RegisterEffect(channel, PitchEffect, nullptr, voice.get());
    if (Mix_PlayChannel(channel, sound.chunk, loop ? -1 : 0) < 0) {
        Mix_UnregisterAllEffects(channel);
        return -1;
    }
    m_voices[std::size_t(channel)] = std::move(voice);
    return channel;
}

void MixerAudio::EndVoice(int channel)
{
    if (channel < 0 || channel >= kSourceChannels) return;
    // Both calls take the mixer's lock; once the effect is gone the voice is free to go.
    Mix_HaltChannel(channel);
    Mix_UnregisterAllEffects(channel);
    m_voices[std::size_t(channel)].reset();
}

MixerAudio::Sound* MixerAudio::SoundForClip(const AudioClip& clip)
{
    // The player's tracks: one decoded sound at a time is enough, the last one is kept.
    if (m_track && m_track->decoded == clip.samples) return m_track.get();
    if (m_track) {
        for (int c = 0; c < kSourceChannels; ++c)
            if (m_voices[std::size_t(c)] && m_voices[std::size_t(c)]->sound == m_track.get()) EndVoice(c);
        std::erase_if(m_sourceChannel, [this](const auto& e) { return !m_voices[std::size_t(e.second)]; });
    }
    m_track = std::make_unique<Sound>();
    m_track->decoded = clip.samples;
    m_track->rateRatio = double(clip.sampleRate) / double(m_rate);
    // The channel only carries the effect, which reads the samples; a short silent chunk on a loop
    // keeps it going until the source stops.
    m_track->frames.assign(4096, 0);
    m_track->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(m_track->frames.data()), Uint32(m_track->frames.size() * 2));
    return m_track.get();
}

void MixerAudio::Play(const AudioSource& source)
{
    if (!m_open || !source.clip) return;
    Stop(source);
    const bool decoded = source.clip->samples && source.clip->sampleRate > 0;
    Sound* s = decoded ? SoundForClip(*source.clip) : SoundFor(GeneratedSoundFor(source.clip->name));
    int channel = StartVoice(*s, source.loop || decoded, source.volume, source.pitch);
    if (channel >= 0 && decoded) m_voices[std::size_t(channel)]->loop = source.loop;
    if (channel < 0) return;
    m_voices[std::size_t(channel)]->life = source.Life();
    m_voices[std::size_t(channel)]->source = &source;
    m_sourceChannel[&source] = channel;
}

void MixerAudio::Stop(const AudioSource& source)
{
    auto it = m_sourceChannel.find(&source);
    if (it == m_sourceChannel.end()) return;
    EndVoice(it->second);
    m_sourceChannel.erase(it);
}

void MixerAudio::SetGlobalVolume(float volume)
{
    m_volume = volume;
    if (m_open && !m_muted) Mix_MasterVolume(MixVolume(volume));
}

void MixerAudio::SetMuted(bool muted)
{
    if (!m_open || muted == m_muted) return;
    m_muted = muted;
    Mix_MasterVolume(muted ? 0 : MixVolume(m_volume));
    if (muted) Mix_Pause(-1);
    else Mix_Resume(-1);
}

void MixerAudio::Update()
{
    if (!m_open) return;
    for (auto it = m_sourceChannel.begin(); it != m_sourceChannel.end();) {
        Voice* v = m_voices[std::size_t(it->second)].get();
        if (!v || v->life.expired() || !Mix_Playing(it->second) || !v->source->IsPlaying()) {
            EndVoice(it->second);
            it = m_sourceChannel.erase(it);
            continue;
        }
        Mix_Volume(it->second, MixVolume(v->source->volume));
        v->pitch.store(v->source->pitch, std::memory_order_relaxed);
        ++it;
    }
}

void MixerAudio::SetDriving(const DrivingSound& sound)
{
    if (!m_open) return;
    const bool audible = sound.engineOn || sound.speedKmh > 1 || sound.siren > 0.001f;
    m_quietFrames = audible ? 0 : m_quietFrames + 1;
    if (!m_synth) {
        if (!audible) return;
        m_synth = std::make_unique<DrivingSynth>(m_rate);
        m_synthSilence = std::make_unique<Sound>();
        m_synthSilence->frames.assign(4096, 0);
        m_synthSilence->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(m_synthSilence->frames.data()),
                                                  Uint32(m_synthSilence->frames.size() * 2));
    }
    m_synth->Set(sound);
    if (audible && !m_synthPlaying) {
        Mix_Volume(kSynthChannel, MIX_MAX_VOLUME);
        Mix_RegisterEffect(kSynthChannel, SynthEffect, nullptr, m_synth.get());
        m_synthPlaying = m_synthSilence->chunk && Mix_PlayChannel(kSynthChannel, m_synthSilence->chunk, -1) >= 0;
        if (!m_synthPlaying) Mix_UnregisterAllEffects(kSynthChannel);
    } else if (m_synthPlaying && m_quietFrames > kQuietFrames) {
        StopDriving();
    }
}

void MixerAudio::StopDriving()
{
    if (!m_synthPlaying) return;
    Mix_HaltChannel(kSynthChannel);
    Mix_UnregisterAllEffects(kSynthChannel);
    m_synthPlaying = false;
}

void MixerAudio::PlayGenerated(GeneratedSound kind, float volume)
{
    if (!m_open || volume <= 0.001f) return;
    Sound* s = SoundFor(kind);
    if (!s->chunk) return;
    const int channel = Mix_PlayChannel(-1, s->chunk, 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

} // namespace sg
