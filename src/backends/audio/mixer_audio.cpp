#include "backends/audio/mixer_audio.h"

#include <SDL.h>

#include <algorithm>
#include <array>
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
/// The driving voice's own channel, after the sources'.
constexpr int kSynthChannel = kSourceChannels;
constexpr int kChannels = kSourceChannels + 1 + kOneShotChannels;
/// Frames of silence from every driving sound before its voice stops.
constexpr int kQuietFrames = 60;
constexpr int kFullVolume = 128;
/// Frames the device asks for at a time.
constexpr int kBlockFrames = 1024;
} // namespace

struct MixerAudio::Sound {
    std::vector<Sint16> frames; ///< interleaved stereo
    /// A decoded file's samples, played in place of `frames`, and its rate over the device's.
    std::shared_ptr<const std::vector<std::int16_t>> decoded;
    double rateRatio = 1;
    const std::vector<Sint16>& Samples() const { return decoded ? *decoded : frames; }
};

// A source plays its sound resampled by its pitch.
struct MixerAudio::Voice {
    const Sound* sound = nullptr;
    std::atomic<float> pitch{1};
    double position = 0; ///< in frames; touched only on the sound thread
    bool loop = false;
    std::weak_ptr<const bool> life; ///< the source's; expired once it is destroyed
    const AudioSource* source = nullptr;
};

// What each channel plays. What plays is set with the device locked (the sound thread runs with
// it held); volumes are atomics, and a sound that comes to its end clears `playing` itself.
struct MixerAudio::Channels {
    struct Channel {
        const Sound* sound = nullptr;  ///< a one-shot, as made
        Voice* voice = nullptr;        ///< a source, at its pitch
        DrivingSynth* synth = nullptr; ///< the driving voice, made as it plays
        std::size_t position = 0;      ///< a one-shot's next frame
        std::atomic<int> volume{kFullVolume};
        std::atomic<bool> playing{false};
    };
    std::array<Channel, kChannels> channel;
    std::atomic<int> master{kFullVolume};
    // The sound thread's own working blocks.
    std::array<std::int32_t, kBlockFrames * 2> sum;
    std::array<Sint16, kBlockFrames * 2> block;
};

namespace {

// Fills `out` with `frames` stereo frames of the voice; false once a sound that does not loop is over.
bool RenderVoice(MixerAudio::Voice& v, Sint16* out, int frames)
{
    const auto& src = v.sound->Samples();
    const double count = double(src.size() / 2);
    const float pitch = v.pitch.load(std::memory_order_relaxed);
    // Pitch 0 holds the sound where it is: paused, still playing.
    if (pitch <= 0.001f || count < 1) {
        std::memset(out, 0, std::size_t(frames) * 4);
        return count >= 1;
    }
    const double step = std::clamp(double(pitch), 0.05, 4.0) * v.sound->rateRatio;
    double pos = v.position;
    for (int i = 0; i < frames; ++i) {
        if (pos >= count) {
            if (!v.loop) {
                std::memset(out + i * 2, 0, std::size_t(frames - i) * 4);
                v.position = pos;
                return false;
            }
            pos = std::fmod(pos, count);
        }
        std::size_t a = std::size_t(pos);
        std::size_t b = a + 1 < std::size_t(count) ? a + 1 : (v.loop ? 0 : a);
        double f = pos - double(a);
        out[i * 2] = Sint16(src[a * 2] * (1 - f) + src[b * 2] * f);
        out[i * 2 + 1] = Sint16(src[a * 2 + 1] * (1 - f) + src[b * 2 + 1] * f);
        pos += step;
    }
    v.position = pos;
    return true;
}

// The sound thread: every playing channel into one block, by its volume and the master volume.
// No allocation and no lock of our own here.
void Mix(void* userdata, Uint8* stream, int bytes)
{
    auto& mix = *static_cast<MixerAudio::Channels*>(userdata);
    auto* out = reinterpret_cast<Sint16*>(stream);
    const int total = bytes / 4;
    const int master = mix.master.load(std::memory_order_relaxed);
    for (int done = 0; done < total; done += kBlockFrames) {
        const int frames = std::min(kBlockFrames, total - done);
        std::int32_t* sum = mix.sum.data();
        Sint16* block = mix.block.data();
        std::fill_n(sum, frames * 2, 0);
        for (auto& c : mix.channel) {
            if (!c.playing.load(std::memory_order_relaxed)) continue;
            bool more = true;
            if (c.synth) {
                c.synth->RenderStereo(block, frames);
            } else if (c.voice) {
                more = RenderVoice(*c.voice, block, frames);
            } else if (c.sound) {
                const auto& src = c.sound->frames;
                const std::size_t left = src.size() / 2 > c.position ? src.size() / 2 - c.position : 0;
                const std::size_t n = std::min(left, std::size_t(frames));
                std::memcpy(block, src.data() + c.position * 2, n * 4);
                std::memset(block + n * 2, 0, (std::size_t(frames) - n) * 4);
                c.position += n;
                more = n < left;
            } else {
                more = false;
            }
            const int volume = c.volume.load(std::memory_order_relaxed);
            for (int i = 0; i < frames * 2; ++i) sum[i] += block[i] * volume;
            if (!more) c.playing.store(false, std::memory_order_relaxed);
        }
        for (int i = 0; i < frames * 2; ++i)
            out[done * 2 + i] = Sint16(std::clamp<std::int64_t>(std::int64_t(sum[i]) * master / (kFullVolume * kFullVolume), -32768, 32767));
    }
}

int MixVolume(float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * kFullVolume)); }

} // namespace

MixerAudio::MixerAudio()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogInfo("audio", std::string("no sound device, playing silent: ") + SDL_GetError());
        return;
    }
    m_mix = std::make_unique<Channels>();
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kBlockFrames;
    want.callback = Mix;
    want.userdata = m_mix.get();
    // SDL converts to whatever the device takes.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (m_device == 0) {
        LogInfo("audio", std::string("no sound device, playing silent: ") + SDL_GetError());
        m_mix.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    m_open = true;
    m_rate = want.freq;
    m_voices.resize(kSourceChannels);
    SDL_PauseAudioDevice(m_device, 0);
}

MixerAudio::~MixerAudio()
{
    if (!m_open) return;
    // Closing waits for the sound thread; nothing it reads is freed before.
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Puts a sound on a channel (or takes it off with all null), with the sound thread held off.
void MixerAudio::Set(int channel, const Sound* sound, Voice* voice, DrivingSynth* synth, float volume)
{
    Channels::Channel& c = m_mix->channel[std::size_t(channel)];
    SDL_LockAudioDevice(m_device);
    c.sound = sound;
    c.voice = voice;
    c.synth = synth;
    c.position = 0;
    c.volume.store(MixVolume(volume), std::memory_order_relaxed);
    c.playing.store(sound || voice || synth, std::memory_order_relaxed);
    SDL_UnlockAudioDevice(m_device);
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
    return slot.get();
}

void MixerAudio::PlayOneShot(const AudioClip& clip, float volume, float)
{
    ++m_oneShots;
    if (!m_open) return;
    PlayOnFreeChannel(*SoundFor(GeneratedSoundFor(clip.name)), volume);
}

// A one-shot takes the first free shared channel; with all of them busy it is not heard.
void MixerAudio::PlayOnFreeChannel(const Sound& sound, float volume)
{
    if (sound.frames.empty()) return;
    for (int c = kSynthChannel + 1; c < kChannels; ++c)
        if (!m_mix->channel[std::size_t(c)].playing.load(std::memory_order_relaxed)) {
            Set(c, &sound, nullptr, nullptr, volume);
            return;
        }
}

int MixerAudio::StartVoice(Sound& sound, bool loop, float volume, float pitch)
{
    int channel = -1;
    for (int i = 0; i < kSourceChannels; ++i)
        if (!m_voices[std::size_t(i)]) {
            channel = i;
            break;
        }
    if (channel < 0 || sound.Samples().empty()) return -1;
    auto voice = std::make_unique<Voice>();
    voice->sound = &sound;
    voice->loop = loop;
    voice->pitch = pitch;
    Set(channel, nullptr, voice.get(), nullptr, volume);
    m_voices[std::size_t(channel)] = std::move(voice);
    return channel;
}

void MixerAudio::EndVoice(int channel)
{
    if (channel < 0 || channel >= kSourceChannels) return;
    // Once off its channel the voice is free to go.
    Set(channel, nullptr, nullptr, nullptr, 0);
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
    return m_track.get();
}

void MixerAudio::Play(const AudioSource& source)
{
    if (!m_open || !source.clip) return;
    Stop(source);
    const bool decoded = source.clip->samples && source.clip->sampleRate > 0;
    Sound* s = decoded ? SoundForClip(*source.clip) : SoundFor(GeneratedSoundFor(source.clip->name));
    int channel = StartVoice(*s, source.loop, source.volume, source.pitch);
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
    if (m_open && !m_muted) m_mix->master.store(MixVolume(volume), std::memory_order_relaxed);
}

void MixerAudio::SetMuted(bool muted)
{
    if (!m_open || muted == m_muted) return;
    m_muted = muted;
    m_mix->master.store(muted ? 0 : MixVolume(m_volume), std::memory_order_relaxed);
    // Paused, every channel holds where it is until the game sounds again.
    SDL_PauseAudioDevice(m_device, muted ? 1 : 0);
}

void MixerAudio::Update()
{
    if (!m_open) return;
    for (auto it = m_sourceChannel.begin(); it != m_sourceChannel.end();) {
        Voice* v = m_voices[std::size_t(it->second)].get();
        const Channels::Channel& c = m_mix->channel[std::size_t(it->second)];
        if (!v || v->life.expired() || !c.playing.load(std::memory_order_relaxed) || !v->source->IsPlaying()) {
            EndVoice(it->second);
            it = m_sourceChannel.erase(it);
            continue;
        }
        m_mix->channel[std::size_t(it->second)].volume.store(MixVolume(v->source->volume), std::memory_order_relaxed);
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
    }
    m_synth->Set(sound);
    if (audible && !m_synthPlaying) {
        Set(kSynthChannel, nullptr, nullptr, m_synth.get(), 1);
        m_synthPlaying = true;
    } else if (m_synthPlaying && m_quietFrames > kQuietFrames) {
        StopDriving();
    }
}

void MixerAudio::StopDriving()
{
    if (!m_synthPlaying) return;
    Set(kSynthChannel, nullptr, nullptr, nullptr, 0);
    m_synthPlaying = false;
}

void MixerAudio::PlayGenerated(GeneratedSound kind, float volume)
{
    if (!m_open || volume <= 0.001f) return;
    PlayOnFreeChannel(*SoundFor(kind), volume);
}

} // namespace sg
