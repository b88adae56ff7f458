#include "backends/audio/driving_synth.h"

#include <algorithm>
#include <cmath>

namespace sg {
namespace {

constexpr double kTau = 6.283185307179586;
constexpr int kHarmonics = 8;
constexpr float kIdleRpm = 800;

/// Smoothing factor per block for a time constant of `seconds`.
float Follow(float seconds, float blockSeconds) { return 1.0f - std::exp(-blockSeconds / seconds); }

/// Coefficient of a state-variable filter at `hz`.
float BandCoefficient(float hz, float rate) { return 2.0f * std::sin(float(kTau) * std::min(hz, rate * 0.2f) / (2.0f * rate)); }

/// A soft limit below full scale: loud moments round off instead of clipping.
float Soft(float x) { return x / std::sqrt(1.0f + x * x); }

} // namespace

float DopplerFactor(float closingMs)
{
    // A source coming closer is heard higher: c / (c - v), with v held well below c.
    constexpr float kSpeedOfSound = 343;
    return kSpeedOfSound / (kSpeedOfSound - std::clamp(closingMs, -150.0f, 150.0f));
}

DrivingSynth::DrivingSynth(int sampleRate) : m_rate(float(std::max(sampleRate, 8000))) {}

void DrivingSynth::Set(const DrivingSound& s)
{
    auto put = [](std::atomic<float>& a, float v) { a.store(std::isfinite(v) ? v : 0.0f, std::memory_order_relaxed); };
    put(m_target.engine, s.engineOn ? 1.0f : 0.0f);
    put(m_target.rpm, std::clamp(s.rpm, 0.0f, 20000.0f));
    put(m_target.maxRpm, std::max(s.maxRpm, 1000.0f));
    put(m_target.load, std::clamp(s.load, 0.0f, 1.0f));
    put(m_target.speed, std::clamp(s.speedKmh, 0.0f, 500.0f));
    put(m_target.slip, std::clamp(s.slip, 0.0f, 1.0f));
    put(m_target.boost, std::clamp(s.boost, 0.0f, 1.0f));
    put(m_target.nitrous, s.nitrous ? 1.0f : 0.0f);
    put(m_target.siren, std::clamp(s.siren, 0.0f, 1.0f));
    put(m_target.sirenPitch, std::clamp(s.sirenPitch, 0.5f, 2.0f));
}

float DrivingSynth::Noise()
{
    m_noise ^= m_noise << 13;
    m_noise ^= m_noise >> 17;
    m_noise ^= m_noise << 5;
    return float(m_noise & 0xffffu) / 32768.0f - 1.0f;
}

void DrivingSynth::Render(float* out, int frames)
{
    const float blockSeconds = float(kBlock) / m_rate;
    const float quick = Follow(0.03f, blockSeconds), slow = Follow(0.12f, blockSeconds);
    const float dt = 1.0f / m_rate;
    for (int start = 0; start < frames; start += kBlock) {
        const int n = std::min(kBlock, frames - start);
        auto load = [](const std::atomic<float>& a) { return a.load(std::memory_order_relaxed); };
        const float targetLoad = load(m_target.load);
        // The valve opens when the throttle shuts on a spooled turbo.
        if (m_load > 0.5f && targetLoad < 0.15f && m_boost > 0.35f) m_blowOff = std::max(m_blowOff, m_boost);
        m_rpm += (load(m_target.rpm) - m_rpm) * Follow(0.02f, blockSeconds);
        m_load += (targetLoad - m_load) * quick;
        m_engine += (load(m_target.engine) - m_engine) * slow;
        m_speed += (load(m_target.speed) - m_speed) * slow;
        m_slip += (load(m_target.slip) - m_slip) * quick;
        m_boost += (load(m_target.boost) - m_boost) * Follow(0.25f, blockSeconds);
        m_nitrous += (load(m_target.nitrous) - m_nitrous) * quick;
        m_siren += (load(m_target.siren) - m_siren) * slow;
        m_sirenPitch += (load(m_target.sirenPitch) - m_sirenPitch) * quick;

        // The engine's balance for this block: at idle and off the throttle the low orders and the
        // uneven half order dominate and the tone is muffled; under load and high up the upper
        // orders come through and the intake roars.
        const float rpm = std::max(m_rpm, m_engine > 0.01f ? kIdleRpm * 0.6f : 0.0f);
        const float range = std::clamp(rpm / load(m_target.maxRpm), 0.0f, 1.0f);
        const float firing = rpm / 30.0f; // four cylinders: two firings a revolution
        const float tilt = 1.5f - 0.7f * m_load - 0.4f * range;
        float amp[kHarmonics];
        // The same loudness whatever the balance: the gain below decides how loud.
        float power = 0;
        for (int h = 0; h < kHarmonics; ++h) {
            amp[h] = std::pow(float(h + 1), -tilt);
            power += amp[h] * amp[h];
        }
        for (float& a : amp) a *= 0.7f / std::sqrt(power);
        const float half = 0.35f * (1.0f - range) * (1.0f - 0.5f * m_load);
        const float rough = 0.12f + 0.25f * m_load;
        const float engineGain = m_engine * (0.22f + 0.3f * m_load + 0.2f * range);
        const float toneCut = 1.0f - std::exp(-float(kTau) * (350.0f + 3800.0f * (0.25f + 0.75f * m_load) * (0.3f + range)) * dt);
        const float intakeF = BandCoefficient(3.5f * firing + 250.0f, m_rate);
        const float intakeGain = m_engine * 0.5f * m_load * (0.2f + range);
        const float squealGain = 0.3f * m_slip * m_slip * std::min(m_speed / 15.0f, 1.0f);
        const float windNorm = std::min(m_speed / 220.0f, 1.2f);
        const float windGain = 0.45f * windNorm * windNorm;
        const float windCut = 1.0f - std::exp(-float(kTau) * (120.0f + 9.0f * m_speed) * dt);
        const float whistleGain = 0.05f * m_boost * (0.3f + 0.7f * m_load) * m_engine;
        const float whistleStep = (1800.0f + 4200.0f * m_boost) * dt;
        const float hissGain = 0.18f * m_nitrous;
        const float sirenGain = 0.28f * m_siren;
        const float blowOffDecay = std::exp(-7.0f * dt);

        for (int i = 0; i < n; ++i) {
            // Firing harmonics by the sine recurrence: one sine and cosine a sample.
            const double x = kTau * m_firing;
            const float s1 = float(std::sin(x)), c1 = float(std::cos(x));
            float prev = 0, cur = s1, sum = 0;
            for (int h = 0; h < kHarmonics; ++h) {
                sum += amp[h] * cur;
                const float next = 2 * c1 * cur - prev;
                prev = cur;
                cur = next;
            }
            sum += half * float(std::sin(x * 0.5));
            m_firing += firing * dt;
            if (m_firing >= 2.0) {
                // A new pair of firings: each a little stronger or weaker than the last.
                m_firing -= 2.0;
                m_nextGain = 1.0f + rough * Noise();
            }
            m_cycleGain += (m_nextGain - m_cycleGain) * 0.01f;
            m_tone += (sum * m_cycleGain - m_tone) * toneCut;
            const float noise = Noise();
            float v = engineGain * m_tone + intakeGain * m_intake.Run(noise, intakeF, 0.7f);

            m_wobble += 6.0 * dt;
            if (m_wobble > 1.0) m_wobble -= 1.0;
            const float squealF = BandCoefficient(1050.0f + 350.0f * m_slip + 60.0f * float(std::sin(kTau * m_wobble)), m_rate);
            v += squealGain * m_squeal.Run(Noise(), squealF, 0.06f) * 0.35f;

            m_wind += (noise - m_wind) * windCut;
            v += windGain * m_wind * 1.6f;

            m_whistle += whistleStep;
            if (m_whistle > 1.0) m_whistle -= 1.0;
            v += whistleGain * float(std::sin(kTau * m_whistle));

            m_hissLow += (noise - m_hissLow) * 0.35f;
            const float hiss = noise - m_hissLow;
            v += hissGain * hiss + 0.5f * m_blowOff * hiss;
            m_blowOff *= blowOffDecay;

            if (sirenGain > 0.0005f) {
                // A wail: up and down between 650 and 1350 Hz every four seconds.
                m_sirenSweep += 0.25 * dt;
                if (m_sirenSweep > 1.0) m_sirenSweep -= 1.0;
                const double f = (1000.0 + 350.0 * std::sin(kTau * m_sirenSweep)) * m_sirenPitch;
                m_sirenPhase += f * dt;
                if (m_sirenPhase > 1.0) m_sirenPhase -= 1.0;
                const double p = kTau * m_sirenPhase;
                v += sirenGain * float(std::sin(p) + 0.25 * std::sin(3 * p));
            }
            out[start + i] = Soft(v);
        }
    }
}

void DrivingSynth::RenderStereo(std::int16_t* out, int frames)
{
    // A block at a time through a buffer on the stack: nothing to allocate.
    float block[kBlock];
    for (int start = 0; start < frames; start += kBlock) {
        const int n = std::min(kBlock, frames - start);
        Render(block, n);
        for (int i = 0; i < n; ++i) {
            const auto v = std::int16_t(std::clamp(block[i], -1.0f, 1.0f) * 30000.0f);
            out[(start + i) * 2] = v;
            out[(start + i) * 2 + 1] = v;
        }
    }
}

} // namespace sg
