/*
 * Runs the MP3 backend over the sample folder: listing and name matching first, then decoding one
 * whole track and refusing a broken file, a missing one and a plain path. Both tests build their
 * own Mpg123Music, so neither depends on what the other loaded.
 */
#include "backends/mpg123/mpg123_music.h"

#include <gtest/gtest.h>

#include <string>

namespace sg {
namespace {

const std::string kSamples = std::string(SG_ASSET_DIR) + "/music";

TEST(Mpg123Music, ListsTheFolderMp3FilesByName)
{
    Mpg123Music music(kSamples);
    const auto files = music.ListFiles(kSamples, "*.mp3");
    ASSERT_EQ(files.size(), 4u) << "three tunes and the broken file; not the WAV";
    // The first and the last entry pin both ends of the name order: Broken sorts before Garage
    // Groove, and Night Drive closes the list at index 3.
    EXPECT_EQ(files[0], kSamples + "/Broken.mp3");
    EXPECT_EQ(files[3], kSamples + "/Night Drive.mp3");
    EXPECT_TRUE(music.ListFiles(kSamples + "/no such folder", "*.mp3").empty());
    struct Case {
        const char* name;
        bool match;
    };
    for (const Case& c : {Case{"a.mp3", true}, Case{"A.MP3", true}, Case{"a.mp3.txt", false}, Case{"mp3", false}, Case{".mp3", true}})
        EXPECT_EQ(Mpg123Music::Matches(c.name, "*.mp3"), c.match) << c.name;
}

TEST(Mpg123Music, DecodesAWholeTrackAndRefusesWhatIsNotOne)
{
    Mpg123Music music(kSamples);
    AudioClipPtr clip = music.LoadClip("file://" + kSamples + "/Garage Groove.mp3");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Garage Groove");
    EXPECT_NEAR(clip->length, 2.0f, 0.1f);
    EXPECT_EQ(clip->sampleRate, 22050);
    ASSERT_NE(clip->samples, nullptr);
    EXPECT_EQ(clip->samples->size() % 2, 0u) << "interleaved stereo";
    EXPECT_EQ(music.LoadClip("file://" + kSamples + "/Broken.mp3"), nullptr);
    EXPECT_EQ(music.LoadClip("file://" + kSamples + "/missing.mp3"), nullptr);
    EXPECT_EQ(music.LoadClip(kSamples + "/Garage Groove.mp3"), nullptr) << "only file:// addresses";
}

} // namespace
} // namespace sg
