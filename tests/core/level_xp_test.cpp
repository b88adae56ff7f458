/*
 * Checks how experience turns into levels, in the store and on screen. The fixture registers a
 * scene whose LevelXp drives two labels and two bars; a test seeds the store, opens the scene,
 * grants experience or lets frames pass, then compares stored and shown values. Seeding has to
 * come before Open, because the component loads its numbers when it is created.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_fixture.h"
#include "core/keys.h"
#include "core/level_xp.h"
#include "platform/widgets.h"

namespace sg {
namespace {

using test::GameFixture;

constexpr int kRace = 4;

/// A scene with a level record showing on two labels and two bars.
struct LevelFixture : GameFixture {
    LevelFixture()
    {
        engine.Scenes().Register(kRace, "Race", [](Scene& s) {
            auto* level = s.CreateObject("LevelXp")->AddComponent<LevelXp>();
            for (int i = 0; i < 2; ++i) {
                auto* label = s.CreateObject("LevelTxt" + std::to_string(i))->AddComponent<Label>();
                // A marker text: a label that still reads "design" has not been written by
                // LevelXp.
                label->text = "design";
                level->LevelTxt.push_back(label);
                level->XpSlider.push_back(s.CreateObject("XpBar" + std::to_string(i))->AddComponent<Slider>());
            }
        });
    }
    void Open()
    {
        engine.LoadSceneNow(kRace);
        Frames(1);
    }
    /// A player who has been here before, at `level` with `xp` of `maxXp`.
    void Progress(int level, int xp, int maxXp)
    {
        // With this entry at 1 the record counts as already set up, so the first-use step leaves
        // the maximum below alone.
        store().SetInt(keys::kStartLevell, 1);
        store().SetInt(keys::kLevel, level);
        store().SetInt(keys::kLevelXp, xp);
        store().SetInt(keys::kLevelMaxXp, maxXp);
    }
    // Looked up on every call, because each Open creates a new LevelXp and new bars.
    LevelXp& levels() { return *engine.FindObjectOfType<LevelXp>(); }
    void ExpectStored(int level, int xp, int maxXp)
    {
        EXPECT_EQ(store().GetInt(keys::kLevel), level);
        EXPECT_EQ(store().GetInt(keys::kLevelXp), xp);
        EXPECT_EQ(store().GetInt(keys::kLevelMaxXp), maxXp);
    }
    void ExpectBars(int xp, int maxXp)
    {
        for (Slider* bar : levels().XpSlider) {
            EXPECT_FLOAT_EQ(bar->maxValue, float(maxXp));
            EXPECT_FLOAT_EQ(bar->value(), float(xp));
        }
    }
};

TEST(LevelXp, FirstUseStoresTheFirstMaximumOncePerInstallation)
{
    LevelFixture f;
    f.Open();
    EXPECT_EQ(f.store().GetInt(keys::kStartLevell), 1);
    f.ExpectStored(0, 0, 1000);
    f.ExpectBars(0, 1000);

    // Later creations only load: a grown maximum stays as it is.
    f.store().SetInt(keys::kLevelMaxXp, 3000);
    f.Open();
    f.ExpectStored(0, 0, 3000);
    f.ExpectBars(0, 3000);
}

TEST(LevelXp, LevelUpRuleKeepsTheOvershootTowardsTheNextLevels)
{
    struct Case {
        int level, xp, maxXp;
        int levelAfter, xpAfter, maxAfter;
    };
    // Reaching the maximum is enough for a level, and one load can gain several. From level 0,
    // 4500 pays 1000 (3500 left, maximum 2000), then 2000 (1500 left, maximum 3000) and stops at
    // level 2; 6000 pays 1000, 2000 and 3000 and ends at level 3 with 0.
    const Case cases[] = {
        {0, 999, 1000, 0, 999, 1000},
        {0, 1000, 1000, 1, 0, 2000},
        {0, 1300, 1000, 1, 300, 2000},
        {0, 4500, 1000, 2, 1500, 3000},
        {0, 6000, 1000, 3, 0, 4000},
        {3, 4000, 4000, 4, 0, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.xp) + " of " + std::to_string(c.maxXp));
        LevelFixture f;
        f.Progress(c.level, c.xp, c.maxXp);
        f.Open();
        f.ExpectStored(c.levelAfter, c.xpAfter, c.maxAfter);
        f.ExpectBars(c.xpAfter, c.maxAfter);
        // Labels are written on a level-up only, so the cases without one expect the marker text.
        const bool up = c.levelAfter != c.level;
        for (Label* label : f.levels().LevelTxt) EXPECT_EQ(label->text, up ? std::to_string(c.levelAfter) : "design");
    }
}

TEST(LevelXp, GrantWithoutRefreshIsAppliedBySecondRefreshOneSecondAfterTheStart)
{
    LevelFixture f;
    f.Progress(2, 2000, 3000);
    f.Open();
    f.Seconds(0.5);
    GrantXp(f.engine, 1500, false);
    f.ExpectStored(2, 3500, 3000);
    // The store already holds 2000 + 1500 = 3500, above the maximum, while the bars still show the
    // number loaded at the start.
    f.ExpectBars(2000, 3000);
    // Brings the scene to about 0.92 s, just short of the refresh; the 0.2 s further down carries
    // it past one second.
    f.Seconds(0.4);
    f.ExpectStored(2, 3500, 3000);
    f.Seconds(0.2);
    f.ExpectStored(3, 500, 4000); // the 500 above the maximum count towards level 4
    EXPECT_EQ(f.levels().LevelTxt[0]->text, "3");
}

TEST(LevelXp, GrantWithRefreshShowsAndLevelsUpAtOnce)
{
    LevelFixture f;
    f.store().SetString(keys::kUserName, "Sara");
    f.Open();
    GrantXp(f.engine, 400, true);
    EXPECT_EQ(f.store().GetInt("LevelXpSara"), 400);
    EXPECT_EQ(f.levels().Xp, 400);
    f.ExpectBars(400, 1000);
    // 400 + 600 meets the maximum of 1000 exactly, so level 1 starts with 0 of 2000.
    GrantXp(f.engine, 600, true);
    EXPECT_EQ(f.store().GetInt("LevelSara"), 1);
    EXPECT_EQ(f.store().GetInt("LevelXpSara"), 0);
    EXPECT_EQ(f.store().GetInt("LevelMaxXpSara"), 2000);
    // The key without a profile name stays untouched: the progress belongs to Sara alone.
    EXPECT_EQ(f.store().GetInt(keys::kLevel), 0);
}

TEST(LevelXp, GrantInASceneWithoutALevelRecordIsOnlyStored)
{
    GameFixture f;
    f.engine.Scenes().Register(0, "Empty", [](Scene&) {});
    f.engine.LoadSceneNow(0);
    // The refresh flag finds no record to update here, yet both grants must add up in the store:
    // 150 + 150 = 300.
    GrantXp(f.engine, 150, true);
    GrantXp(f.engine, 150, true);
    EXPECT_EQ(f.store().GetInt(keys::kLevelXp), 300);
}

} // namespace
} // namespace sg
