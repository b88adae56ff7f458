#include "backends/audio/placeholder_sounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace sg {
namespace {

constexpr double kTau = 6.283185307179586;

// A plain substring search, so "tap" is also found inside "tape". The words are lower case and the
// name must be too.
bool Contains(const std::string& s, std::initializer_list<const char*> words)
{
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return s.find(w) != std::string::npos; });
}

// A cheap repeatable noise source.
struct Noise {
    std::uint32_t state = 0x9e3779b9u;
    float Next()
    {
        // These shifts permute the non-zero states, so a non-zero seed never gets stuck at zero.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return float(state & 0xffff) / 32768.0f - 1.0f;
    }
};

} // namespace

// Tests run from top to bottom and stop at the first hit: "error_button" gives Fail, not Click. A
// name with none of the words, or an empty one, gives Blip.
PlaceholderSound PlaceholderFor(std::string_view clipName)
{
    std::string n(clipName);
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (Contains(n, {"engine", "motor"})) return PlaceholderSound::EngineLoop;
    if (Contains(n, {"fail", "error", "wrong", "deny"})) return PlaceholderSound::Fail;
    if (Contains(n, {"buy", "purchase", "coin", "money", "cash"})) return PlaceholderSound::Purchase;
    if (Contains(n, {"click", "button", "tap"})) return PlaceholderSound::Click;
    return PlaceholderSound::Blip;
}

std::vector<float> SynthesizePlaceholder(PlaceholderSound sound, int rate)
{
    const double r = rate;
    std::vector<float> out;
    Noise noise;
    // Adds `seconds` of samples to the end of `out`, calling `sample` with the time in seconds and
    // the fraction done. Time restarts at zero in each call, so every note gets its own attack.
    auto tone = [&](double seconds, auto&& sample) {
        std::size_t n = std::size_t(seconds * r);
        for (std::size_t i = 0; i < n; ++i) out.push_back(float(sample(double(i) / r, double(i) / double(n))));
    };
    switch (sound) {
    case PlaceholderSound::Click:
        // By the end of its 35 ms the envelope is down to about 0.002, so the cut is not heard.
        tone(0.035, [&](double t, double) { return std::exp(-t * 180) * (0.6 * std::sin(kTau * 1900 * t) + 0.3 * noise.Next()); });
        break;
    case PlaceholderSound::Purchase:
        // Two rising chimes.
        tone(0.09, [&](double t, double) { return 0.45 * std::exp(-t * 20) * std::sin(kTau * 988 * t); });
        // The second chime follows the first directly and fades more slowly; the quieter sine an
        // octave up brightens it.
        tone(0.32, [&](double t, double) {
            return 0.45 * std::exp(-t * 9) * (std::sin(kTau * 1319 * t) + 0.3 * std::sin(kTau * 2638 * t));
        });
        break;
    case PlaceholderSound::Fail: {
        // A falling buzz.
        double phase = 0;
        tone(0.4, [&](double, double u) {
            // The pitch slides from 230 to 140 Hz, so the phase is accumulated to keep the wave
            // continuous.
            phase += (230 - 90 * u) / r;
            // The fractional part of the phase makes a ramp from -1 to 1: phase 3.75 gives 0.5.
            double saw = 2 * (phase - std::floor(phase)) - 1;
            return 0.35 * saw * (u < 0.85 ? 1 : (1 - u) / 0.15);
        });
        break;
    }
    case PlaceholderSound::EngineLoop: {
        // One second of a four-cylinder idle: 40 Hz firing with harmonics and a rough pulse.
        std::vector<float> rough(64, 0);
        // One cycle's worth of noise, fixed before the loop so that each of the 40 cycles reads
        // the same 64 values.
        for (float& v : rough) v = noise.Next();
        // Keep the length at one second, or change it with the frequencies: each sine must finish
        // whole cycles for the loop to join without a click.
        tone(1.0, [&](double t, double) {
            double firing = 0.5 + 0.5 * std::sin(kTau * 40 * t);
            double body = 0.5 * std::sin(kTau * 40 * t) + 0.3 * std::sin(kTau * 80 * t + 0.7) +
                          0.2 * std::sin(kTau * 120 * t + 1.3) + 0.1 * std::sin(kTau * 200 * t);
            double cycle = t * 40 - std::floor(t * 40);
            double grit = 0.15 * rough[std::size_t(cycle * 64) % 64] * firing;
            return 0.5 * (body * (0.6 + 0.4 * firing) + grit);
        });
        break;
    }
    case PlaceholderSound::Blip:
        tone(0.12, [&](double t, double) { return 0.35 * std::exp(-t * 30) * std::sin(kTau * 660 * t); });
        break;
    }
    return out;
}

} // namespace sg
