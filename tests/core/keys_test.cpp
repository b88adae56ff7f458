#include <gtest/gtest.h>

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

} // namespace
} // namespace sg
