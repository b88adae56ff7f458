#pragma once
// The sound of driving, made as it plays: the engine (firing harmonics whose balance follows the
// revolutions and the load, a rough exhaust and an intake roar, pitched continuously), tyre squeal
// by slip, wind by speed, the turbo's whistle and its blow-off, the nitrous hiss and the nearest
// police siren with its Doppler shift. The game sets what it hears once a frame; the sound device's
// thread renders blocks. Rendering allocates nothing and takes no lock.

#include <atomic>
#include <cstdint>

namespace sg {

/// What the driving sounds follow, set once a frame.
struct DrivingSound {
    bool engineOn = false;
    float rpm = 0;          ///< engine revolutions per minute
    float maxRpm = 7000;    ///< the rev limit, for the engine's character across its range
    float load = 0;         ///< throttle 0..1
    float speedKmh = 0;
    float slip = 0;         ///< tyre squeal 0 (gripping) .. 1 (sliding hard)
    float boost = 0;        ///< turbo boost 0..1; 0 without a turbo
    bool nitrous = false;   ///< nitrous flowing
    float siren = 0;        ///< loudness of the nearest police siren, 0 (none) .. 1
    float sirenPitch = 1;   ///< its Doppler factor: above 1 coming closer, below 1 going away
};

/// Doppler factor for a source closing in at `closingMs` metres a second (negative: leaving).
float DopplerFactor(float closingMs);

class DrivingSynth {
public:
    explicit DrivingSynth(int sampleRate);

    /// From the game's thread.
    void Set(const DrivingSound& sound);
    /// From the sound thread: `frames` samples of mono sound (-1..1) into `out`.
    void Render(float* out, int frames);
    /// The same as interleaved 16-bit stereo, overwriting `out`.
    void RenderStereo(std::int16_t* out, int frames);

private:
    struct Targets {
        std::atomic<float> rpm{0}, load{0}, speed{0}, slip{0}, boost{0}, nitrous{0}, siren{0}, sirenPitch{1}, engine{0},
            maxRpm{7000};
    };
    /// A resonant state-variable filter of noise.
    struct Band {
        float low = 0, band = 0;
        float Run(float in, float f, float damping)
        {
            const float high = in - low - damping * band;
            band += f * high;
            low += f * band;
            return band;
        }
    };

    float Noise();

    Targets m_target;
    float m_rate;
    // Smoothed parameters, touched only on the sound thread.
    float m_rpm = 0, m_load = 0, m_speed = 0, m_slip = 0, m_boost = 0, m_nitrous = 0, m_siren = 0, m_sirenPitch = 1,
          m_engine = 0;
    double m_firing = 0, m_sirenPhase = 0, m_sirenSweep = 0, m_whistle = 0, m_wobble = 0;
    float m_cycleGain = 1, m_nextGain = 1;
    float m_tone = 0, m_wind = 0, m_hissLow = 0, m_blowOff = 0, m_peakBoost = 0;
    Band m_intake, m_squeal;
    std::uint32_t m_noise = 0x1234567u;
    static constexpr int kBlock = 64; ///< samples between parameter steps
};

} // namespace sg
