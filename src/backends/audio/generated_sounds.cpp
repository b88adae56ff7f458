/*
 * Picks a kind of sound from the words in a clip's name and computes a kind's samples from sines,
 * noise and fading envelopes. The two steps are independent, so a caller that already holds a kind
 * can go straight to synthesis. Each synthesis call keeps its phases, filter states and noise
 * generator in locals, so the same kind and rate give the same samples again.
 */
#include "backends/audio/generated_sounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace sg {
namespace {

constexpr double kTau = 6.283185307179586;

// Matches anywhere in the string, not on word boundaries: "white" contains "hit". The case must
// agree, so the caller lowers the name first.
bool Contains(const std::string& s, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return s.find(w) != std::string::npos; });
}

// A cheap repeatable noise source.
struct Noise {
    // Must not become zero: the shifts and xors would keep it there and Next() would return -1 for
    // good.
    std::uint32_t state = 0x9e3779b9u;
    float Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Only the low 16 bits are used: 0 gives -1, 32768 gives 0 and 65535 just under 1.
        return float(state & 0xffff) / 32768.0f - 1.0f;
    }
};

} // namespace

// The first matching line wins, so the order of the tests matters: "buy_button" is a Purchase and
// "shop_click" a Click. No name leads to BlowOff; it has to be asked for by kind.
GeneratedSound GeneratedSoundFor(std::string_view clipName)
{
    std::string n(clipName);
    // The unsigned char parameter matters: tolower is undefined for negative char values.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (Contains(n, {"engine", "motor"})) return GeneratedSound::EngineLoop;
    if (Contains(n, {"fail", "error", "wrong", "deny"})) return GeneratedSound::Fail;
    if (Contains(n, {"buy", "purchase", "coin", "money", "cash"})) return GeneratedSound::Purchase;
    if (Contains(n, {"click", "button", "tap", "select"})) return GeneratedSound::Click;
    if (Contains(n, {"shutter", "snap", "flash"})) return GeneratedSound::Shutter;
    if (Contains(n, {"hit", "crash", "impact"})) return GeneratedSound::Impact;
    if (Contains(n, {"gear", "shift"})) return GeneratedSound::GearShift;
    if (Contains(n, {"open", "back", "shop"})) return GeneratedSound::Whoosh;
    return GeneratedSound::Blip;
}

std::vector<float> SynthesizeSound(GeneratedSound sound, int rate)
{
    const double r = rate;
    std::vector<float> out;
    Noise noise;
    // Appends one stretch of sound to `out`, so successive calls play one after another. `sample`
    // gets the seconds since this stretch began and its progress from 0 to just under 1. The
    // length is cut to whole samples: 0.045 s at 44100 gives 1984.
    auto tone = [&](double seconds, auto&& sample) {
        std::size_t n = std::size_t(seconds * r);
        for (std::size_t i = 0; i < n; ++i) out.push_back(float(sample(double(i) / r, double(i) / double(n))));
    };
    switch (sound) {
    case GeneratedSound::Click: {
        // A soft tick: a short falling tone over a breath of noise.
        double phase = 0;
        tone(0.045, [&](double t, double) {
            // Phase is summed sample by sample because the pitch moves, here from 2400 Hz to about
            // 1995 Hz; multiplying a changing frequency by t would bend the pitch wrongly.
            phase += (2400 - 9000 * t) / r;
            return std::exp(-t * 140) * (0.5 * std::sin(kTau * phase) + 0.15 * noise.Next());
        });
        break;
    }
    case GeneratedSound::Shutter: {
        // A camera: two mechanical clacks, then the flash unit's rising whine dying away.
        tone(0.012, [&](double t, double) { return 0.8 * std::exp(-t * 500) * noise.Next(); });
        tone(0.05, [&](double, double) { return 0.0; });
        tone(0.015, [&](double t, double) { return 0.6 * std::exp(-t * 400) * noise.Next(); });
        double phase = 0;
        tone(0.35, [&](double t, double u) {
            phase += (3000 + 4000 * u) / r;
            return 0.12 * std::exp(-t * 8) * std::sin(kTau * phase);
        });
        break;
    }
    case GeneratedSound::Impact: {
        // A body hit: a low thud falling in pitch, a crunch of noise, a little ring of sheet metal.
        double phase = 0, low = 0;
        tone(0.45, [&](double t, double) {
            // Falls from 90 Hz to 30 Hz in the first quarter second, then the min holds it there.
            phase += (90 - 60 * std::min(t * 4, 1.0)) / r;
            // A one-pole low-pass: each sample closes 8% of the gap to the noise, which leaves a
            // dull crunch.
            low += (noise.Next() - low) * 0.08;
            // The crunch fades fastest and the thud slowest. Multiplying the 640 and 910 Hz sines
            // yields 270 and 1550 Hz, an inharmonic pair that sounds metallic.
            return std::exp(-t * 9) * 0.7 * std::sin(kTau * phase) + std::exp(-t * 25) * 0.9 * low +
                   std::exp(-t * 14) * 0.08 * std::sin(kTau * 640 * t) * std::sin(kTau * 910 * t);
        });
        break;
    }
    case GeneratedSound::GearShift: {
        // The lever going through the gate: two clicks of metal on metal.
        tone(0.02, [&](double t, double) { return std::exp(-t * 300) * (0.4 * std::sin(kTau * 1250 * t) + 0.3 * noise.Next()); });
        tone(0.06, [&](double t, double) { return std::exp(-t * 200) * (0.35 * std::sin(kTau * 900 * t) + 0.25 * noise.Next()); });
        break;
    }
    case GeneratedSound::Whoosh: {
        // A panel sliding in: noise swept up through a resonant filter.
        double low = 0, band = 0;
        tone(0.22, [&](double, double u) {
            // The filter's tuning for a centre rising from 300 to 2800 Hz; at 44100 it goes from
            // about 0.04 to 0.40.
            const double f = 2 * std::sin(kTau * (300 + 2500 * u) / (2 * r));
            const double high = noise.Next() - low - 0.6 * band;
            band += f * high;
            low += f * band;
            // The half sine starts and ends near zero, so the noise has no click at either edge.
            return 0.5 * std::sin(u * 3.14159) * band;
        });
        break;
    }
    case GeneratedSound::BlowOff: {
        // The turbo's valve letting the boost go: a hiss that falls away.
        double low = 0;
        tone(0.5, [&](double t, double) {
            const double n = noise.Next();
            low += (n - low) * 0.3;
            // Noise minus its low-passed copy leaves the high part, the hiss.
            return 0.45 * std::exp(-t * 7) * (n - low);
        });
        break;
    }
    case GeneratedSound::Purchase:
        // Two rising chimes.
        tone(0.09, [&](double t, double) { return 0.45 * std::exp(-t * 20) * std::sin(kTau * 988 * t); });
        tone(0.32, [&](double t, double) {
            return 0.45 * std::exp(-t * 9) * (std::sin(kTau * 1319 * t) + 0.3 * std::sin(kTau * 2638 * t));
        });
        break;
    case GeneratedSound::Fail: {
        // A falling buzz.
        double phase = 0;
        tone(0.4, [&](double, double u) {
            phase += (230 - 90 * u) / r;
            double saw = 2 * (phase - std::floor(phase)) - 1;
            // Full level until 85% of the length, then a straight fade to avoid a click at the
            // end: at u = 0.925 the factor is 0.5.
            return 0.35 * saw * (u < 0.85 ? 1 : (1 - u) / 0.15);
        });
        break;
    }
    case GeneratedSound::EngineLoop: {
        // One second of a four-cylinder idle: 40 Hz firing with harmonics and a rough pulse.
        std::vector<float> rough(64, 0);
        // Drawn once and replayed in every firing cycle, so the roughness repeats with the
        // engine's beat and does not become a steady hiss.
        for (float& v : rough) v = noise.Next();
        // The length and the frequencies belong together: 40, 80, 120 and 200 Hz all complete
        // whole cycles in one second, so the end meets the start. A new component needs a whole
        // number of hertz.
        tone(1.0, [&](double t, double) {
            double firing = 0.5 + 0.5 * std::sin(kTau * 40 * t);
            double body = 0.5 * std::sin(kTau * 40 * t) + 0.3 * std::sin(kTau * 80 * t + 0.7) +
                          0.2 * std::sin(kTau * 120 * t + 1.3) + 0.1 * std::sin(kTau * 200 * t);
            double cycle = t * 40 - std::floor(t * 40);
            // The position within the cycle picks the entry: at t = 0.01 the cycle is 0.4 and the
            // index 25. `firing` swells and mutes the grit once per cycle.
            double grit = 0.15 * rough[std::size_t(cycle * 64) % 64] * firing;
            return 0.5 * (body * (0.6 + 0.4 * firing) + grit);
        });
        break;
    }
    case GeneratedSound::Blip:
        tone(0.12, [&](double t, double) { return 0.35 * std::exp(-t * 30) * std::sin(kTau * 660 * t); });
        break;
    }
    return out;
}

} // namespace sg
