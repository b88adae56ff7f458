/*
 * Pins the exact text of the save-store keys, since a changed spelling would lose entries already
 * saved. The first test compares built keys with literals, without and with a stored profile name.
 * The second reads src/core/keys.h as text and checks the constants it finds against the set that
 * OwnKeys returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "core/keys.h"
#include "platform/save_store.h"

namespace sg {
namespace {

TEST(Keys, PerProfileKeysAreTheBaseWordFollowedByTheProfileName)
{
    SaveStore store;
    EXPECT_EQ(keys::CarN(store), "CarN");
    EXPECT_EQ(keys::FirstStart0(store), "FirstStart0");
    EXPECT_EQ(keys::LevelMaxXp(store), "LevelMaxXp");
    store.SetString(keys::kUserName, "Sara");
    EXPECT_EQ(keys::CarN(store), "CarNSara");
    EXPECT_EQ(keys::Level(store), "LevelSara");
    EXPECT_EQ(keys::LevelXp(store), "LevelXpSara");
    EXPECT_EQ(keys::TotalScores(store), "TotalScoresSara");
    EXPECT_EQ(keys::CatalogueSelection("Body", "Car", "Mount1", "Sara"), "BodyCarMount1Sara");
    EXPECT_EQ(keys::CatalogueOwnership("Bolt(Clone)", "Spoiler2(Clone)", "Sara"), "Bolt(Clone) (GameObject)Spoiler2(Clone)Sara");
    EXPECT_EQ(keys::CarPlate("Bolt(Clone)"), "CarPlateBolt(Clone)");
}

TEST(Keys, EveryGlobalKeyIsOneNoReceivedTextMayTake)
{
    // Read from the header itself, so a global key added without joining the list fails here.
    std::ifstream header(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "src/core/keys.h");
    // The path is built from __FILE__, so the test needs the source tree at the place it was
    // compiled from.
    ASSERT_TRUE(header) << "src/core/keys.h";
    const std::regex constant(R"re(inline constexpr std::string_view \w+ = "([^"]+)")re");
    std::string line;
    bool global = false;
    int seen = 0;
    while (std::getline(header, line)) {
        if (line.find("global entries") != std::string::npos) global = true;
        // The scan depends on two texts in the header: "global entries" starts it and the
        // kGlobalKeys[] declaration ends it.
        if (line.find("kGlobalKeys[]") != std::string::npos) break;
        std::smatch m;
        if (!global || !std::regex_search(line, m, constant)) continue;
        ++seen;
        EXPECT_TRUE(keys::OwnKeys().Contains(m[1].str(), "")) << m[1] << " is missing from kGlobalKeys";
    }
    // Without a minimum, a reworded marker or declaration would match nothing and the test would
    // pass unchecked.
    EXPECT_GT(seen, 30);
}

} // namespace
} // namespace sg
