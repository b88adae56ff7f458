#include "backends/audio/driving_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace sg {
namespace {

constexpr int kRate = 44100;

// Half a second of the synth after it has settled on `sound` for a second.
std::vector<float> Settled(const DrivingSound& sound)
{
    DrivingSynth synth(kRate);
    synth.Set(sound);
    std::vector<float> out(kRate);
    synth.Render(out.data(), kRate);
    out.resize(kRate / 2);
    synth.Render(out.data(), int(out.size()));
    return out;
}

// Power of one frequency (Goertzel).
double PowerAt(const std::vector<float>& s, double hz)
{
    const double k = 2 * std::cos(6.283185307179586 * hz / kRate);
    double a = 0, b = 0;
    for (float x : s) {
        const double c = x + k * a - b;
        b = a;
        a = c;
    }
    return (a * a + b * b - k * a * b) / double(s.size() * s.size());
}

// Power in a band of frequencies, in 2 Hz steps (the resolution of half a second).
double BandPower(const std::vector<float>& s, double lo, double hi)
{
    double sum = 0;
    for (double f = lo; f <= hi; f += 2) sum += PowerAt(s, f);
    return sum;
}

double Rms(const std::vector<float>& s)
{
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    return std::sqrt(sum / double(s.size()));
}

DrivingSound Engine(float rpm, float load)
{
    DrivingSound s;
    s.engineOn = true;
    s.rpm = rpm;
    s.maxRpm = 7000;
    s.load = load;
    return s;
}

// The engine's firing tone is where the revolutions put it (two firings a revolution), at idle
// and near the limit, on and off the throttle: the pitch follows the revolutions continuously.
TEST(DrivingSynth, EngineToneFollowsTheRevolutions)
{
    for (float rpm : {900.0f, 2400.0f, 4500.0f, 6600.0f})
        for (float load : {0.0f, 1.0f}) {
            SCOPED_TRACE(testing::Message() << rpm << " rpm, load " << load);
            const std::vector<float> s = Settled(Engine(rpm, load));
            const double firing = rpm / 30.0;
            const double at = PowerAt(s, firing);
            EXPECT_GT(at, 20 * PowerAt(s, firing * 1.25));
            EXPECT_GT(at, 20 * PowerAt(s, firing * 0.8));
        }
}

// Each layer is heard when its cause is there and not otherwise.
TEST(DrivingSynth, EachLayerFollowsItsCause)
{
    const double silence = Rms(Settled(DrivingSound{}));
    EXPECT_LT(silence, 1e-4);

    DrivingSound rolling;
    rolling.speedKmh = 60;
    DrivingSound fast = rolling;
    fast.speedKmh = 200;
    const double wind60 = Rms(Settled(rolling)), wind200 = Rms(Settled(fast));
    EXPECT_GT(wind60, 0.003);
    EXPECT_GT(wind200, 3 * wind60);

    DrivingSound sliding = rolling;
    sliding.slip = 1;
    // The squeal is a tone around 1.1 to 1.5 kHz over the wind.
    EXPECT_GT(BandPower(Settled(sliding), 1100, 1500), 50 * BandPower(Settled(rolling), 1100, 1500));

    DrivingSound nitrous = rolling;
    nitrous.nitrous = true;
    EXPECT_GT(Rms(Settled(nitrous)), 2 * wind60);

    DrivingSound under = Engine(3000, 1), boosted = under;
    boosted.boost = 1;
    // The whistle rises with the boost: near 6 kHz at full boost.
    EXPECT_GT(BandPower(Settled(boosted), 5800, 6100), 100 * BandPower(Settled(under), 5800, 6100));

    DrivingSound siren;
    siren.siren = 1;
    EXPECT_GT(Rms(Settled(siren)), 0.05);

    EXPECT_GT(Rms(Settled(Engine(3000, 1))), 1.5 * Rms(Settled(Engine(3000, 0))));
}

// A siren coming closer is heard higher, going away lower, as a real one passing by.
TEST(DrivingSynth, SirenPitchShiftsWithTheClosingSpeed)
{
    EXPECT_FLOAT_EQ(DopplerFactor(0), 1);
    EXPECT_NEAR(DopplerFactor(30), 343.0 / 313.0, 1e-4);
    EXPECT_NEAR(DopplerFactor(-30), 343.0 / 373.0, 1e-4);
    EXPECT_LT(DopplerFactor(1e6f), 2); // never the infinite pitch of a source at the speed of sound

    auto crossings = [](float pitch) {
        DrivingSound s;
        s.siren = 1;
        s.sirenPitch = pitch;
        const std::vector<float> out = Settled(s);
        int n = 0;
        for (std::size_t i = 1; i < out.size(); ++i) n += (out[i - 1] < 0) != (out[i] < 0);
        return n;
    };
    const int still = crossings(1), closing = crossings(1.2f);
    EXPECT_NEAR(double(closing) / still, 1.2, 0.06);
}

// Whatever the game passes (a car at the limit in every way, or nonsense), the output stays a
// finite signal within full scale.
TEST(DrivingSynth, StaysFiniteAndWithinFullScale)
{
    DrivingSound all = Engine(9000, 1);
    all.speedKmh = 400;
    all.slip = 1;
    all.boost = 1;
    all.nitrous = true;
    all.siren = 1;
    all.sirenPitch = 3;
    DrivingSound nonsense = all;
    nonsense.rpm = std::numeric_limits<float>::quiet_NaN();
    nonsense.speedKmh = std::numeric_limits<float>::infinity();
    nonsense.load = -5;
    for (const DrivingSound& s : {all, nonsense}) {
        DrivingSynth synth(kRate);
        synth.Set(s);
        std::vector<std::int16_t> stereo(2 * 4096);
        synth.RenderStereo(stereo.data(), 4096);
        std::vector<float> mono(kRate);
        synth.Render(mono.data(), kRate);
        for (float v : mono) {
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_LE(std::abs(v), 1.0f);
        }
    }
}

} // namespace
} // namespace sg
