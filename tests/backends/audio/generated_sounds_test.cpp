/*
 * Checks which generated sound a clip name selects and what the samples look like: the engine loop
 * has to join its own start at three sample rates, and the five kinds tried have to stay between
 * -1 and 1.
 */
#include "backends/audio/generated_sounds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sg {
namespace {

TEST(GeneratedSounds, ChosenByClipName)
{
    struct Case {
        const char* name;
        GeneratedSound sound;
    };
    // Buy and BuyGem share one sound, so several names may lead to the same kind.
    for (const Case& c : {Case{"ButtonClick", GeneratedSound::Click}, Case{"Buy", GeneratedSound::Purchase},
                          Case{"BuyGem", GeneratedSound::Purchase}, Case{"Fail", GeneratedSound::Fail},
                          Case{"EngineLoop", GeneratedSound::EngineLoop}, Case{"Horn", GeneratedSound::Blip}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GeneratedSoundFor(c.name), c.sound);
    }
}

// The engine loop plays for as long as the car drives; a jump where it wraps would click.
TEST(GeneratedSounds, EngineLoopWrapsWithoutAJump)
{
    for (int rate : {22050, 44100, 48000}) {
        std::vector<float> s = SynthesizeSound(GeneratedSound::EngineLoop, rate);
        ASSERT_GT(s.size(), 1000u);
        float largestStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        SCOPED_TRACE(rate);
        // The seam may exceed the largest step inside the loop by 1%: with a largest step of 0.1,
        // a seam of 0.1005 passes and 0.11 fails.
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.01f);
    }
}

TEST(GeneratedSounds, StayWithinFullScale)
{
    for (auto kind : {GeneratedSound::Click, GeneratedSound::Purchase, GeneratedSound::Fail,
                      GeneratedSound::EngineLoop, GeneratedSound::Blip}) {
        for (float v : SynthesizeSound(kind, 44100)) ASSERT_LE(std::abs(v), 1.0f);
    }
}

} // namespace
} // namespace sg
