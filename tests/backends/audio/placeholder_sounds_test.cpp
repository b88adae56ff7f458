/*
 * Checks the choice of a placeholder sound by clip name and the synthesized samples themselves:
 * the engine loop must close on itself at three sample rates, and the five kinds tried must keep
 * within -1 to 1.
 */
#include "backends/audio/placeholder_sounds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sg {
namespace {

TEST(PlaceholderSounds, ChosenByClipName)
{
    struct Case {
        const char* name;
        PlaceholderSound sound;
    };
    for (const Case& c : {Case{"ButtonClick", PlaceholderSound::Click}, Case{"Buy", PlaceholderSound::Purchase},
                          Case{"BuyGem", PlaceholderSound::Purchase}, Case{"Fail", PlaceholderSound::Fail},
                          Case{"EngineLoop", PlaceholderSound::EngineLoop}, Case{"Horn", PlaceholderSound::Blip}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceholderFor(c.name), c.sound);
    }
}

// The engine loop plays for as long as the car drives; a jump where it wraps would click.
TEST(PlaceholderSounds, EngineLoopWrapsWithoutAJump)
{
    for (int rate : {22050, 44100, 48000}) {
        std::vector<float> s = SynthesizePlaceholder(PlaceholderSound::EngineLoop, rate);
        ASSERT_GT(s.size(), 1000u);
        float largestStep = 0;
        // The steps between neighbours set the yardstick, so the seam is judged against the loop's
        // own steepness and not against a fixed number.
        for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        SCOPED_TRACE(rate);
        EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.01f);
    }
}

TEST(PlaceholderSounds, StayWithinFullScale)
{
    for (auto kind : {PlaceholderSound::Click, PlaceholderSound::Purchase, PlaceholderSound::Fail,
                      PlaceholderSound::EngineLoop, PlaceholderSound::Blip}) {
        // ASSERT stops at the first sample out of range, which spares one failure message per
        // sample.
        for (float v : SynthesizePlaceholder(kind, 44100)) ASSERT_LE(std::abs(v), 1.0f);
    }
}

} // namespace
} // namespace sg
