/*
 * Runs the settings menu inside real scenes and checks three places for a choice: the save store,
 * the engine or vehicle kit it acts on, and the buttons that show it. SettingFixture opens the hub
 * or the free-roam world, because quality, weather and traffic act differently in the two. Several
 * tests write values straight to the store and reload, since the menu restores and corrects stored
 * choices when it starts. A reload replaces the menu, so it has to be fetched again afterwards.
 */
#include "settings/setting.h"

#include <gtest/gtest.h>

#include <string>

#include "../garage/garage_fixture.h"
#include "core/keys.h"
#include "platform/media.h"
#include "platform/widgets.h"

namespace sg {
namespace {

using test::GarageFixture;

constexpr int kHub = 1;
constexpr int kWorld = 2;

/// Stands in for the world's day-night component: counts the re-applies the settings ask for.
class DayNight : public Component {
    SG_COMPONENT(DayNight)
public:
    int presets = 0, traffic = 0;
    void SetDayNight() { ++presets; }
    void SetTraffic() { ++traffic; }
    // This class is private to the test, so the menu cannot know its type. The operations are
    // published by name here, and without them the counters would stay at 0.
    void Describe(Describer& d) override
    {
        SG_OP(d, SetDayNight);
        SG_OP(d, SetTraffic);
    }
};

struct SettingFixture : GarageFixture {
    // The hub goes through the garage fixture's own start, while another scene is loaded directly
    // and given two frames to start its components.
    void Open(int scene)
    {
        if (scene == kHub) {
            StartHub();
        } else {
            game.engine.LoadSceneNow(scene);
            game.Frames(2);
        }
    }
    // Looks the menu up on each call, so the result belongs to the scene that is active at that
    // moment.
    Setting& menu() { return Get<Setting>(); }
};

TEST(Setting, AFreshInstallationStartsWithTheDefaultsStored)
{
    SettingFixture f;
    f.Open(kHub);
    SaveStore& s = f.store();
    const std::pair<std::string_view, int> ints[] = {
        {keys::kMusic, 0},     {keys::kGO, 1},        {keys::kCO, 1},       {keys::kEFL, 0},      {keys::kShadows, 0},
        {keys::kGearType, 0},  {keys::kControlType, 0}, {keys::kDriveType, 0}, {keys::kGasType, 0}, {keys::kDayNight, 0},
        {keys::kTSetting, 0},  {keys::kTrafficCarsNum, 5}, {"QualityLevel", 1}};
    for (const auto& [key, value] : ints) EXPECT_EQ(s.GetInt(key), value) << key;
    EXPECT_FLOAT_EQ(s.GetFloat(keys::kCameraHeight), 2.0f);
    // The first-start distance is the slider's upper end: 175 clamped into its range.
    Setting& m = f.menu();
    EXPECT_FLOAT_EQ(s.GetFloat(keys::kCameraDistance), m.CameraDistance->maxValue);
    // Shows that the clamp did something: with an upper end of 175 or more, the stored value would
    // not have been cut.
    EXPECT_LT(m.CameraDistance->maxValue, 175.0f);
    EXPECT_FLOAT_EQ(f.kit.CameraDistance(), m.CameraDistance->maxValue);
    EXPECT_FLOAT_EQ(f.game.engine.GlobalVolume(), 1.0f);
    EXPECT_EQ(f.game.engine.renderQuality.level, 1);
    EXPECT_FALSE(f.game.engine.renderQuality.shadows);
    EXPECT_TRUE(m._camera->colorLookup->enabled);
    // Highlights follow what was restored.
    EXPECT_EQ(m._graphicBtns[1]->sprite, m._selectedImg);
    EXPECT_EQ(m._graphicBtns[0]->sprite, m._selectImg);
    // The music key counts the other way round: 0 is sound on, which matches the volume of 1 above
    // and the first sound button being lit.
    EXPECT_EQ(m._soundBtns[0]->sprite, m._selectedImg);
}

TEST(Setting, QualitySetsTheFarClipOnlyInTheFreeRoam)
{
    struct Case {
        int scene, level, stored;
        float farClip; // 0: untouched
    };
    // In the world, levels 0, 1 and 2 give 200, 300 and 400. Level 7 is held at 2 and so gets 400,
    // and -3 is held at 0 and gets 200. In the hub the level is stored as well, but the camera
    // keeps its far clip.
    const Case cases[] = {{kWorld, 0, 0, 200}, {kWorld, 1, 1, 300}, {kWorld, 2, 2, 400},
                          {kWorld, 7, 2, 400}, {kWorld, -3, 0, 200}, {kHub, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.scene) + "/" + std::to_string(c.level));
        SettingFixture f;
        f.Open(c.scene);
        Setting& m = f.menu();
        ASSERT_NE(m._camera, nullptr);
        // The distance is read before the change, because the hub row expects whatever the scene's
        // camera came with.
        const float before = m._camera->farClipPlane;
        m.ChangeQuality(c.level);
        EXPECT_FLOAT_EQ(m._camera->farClipPlane, c.farClip > 0 ? c.farClip : before);
        // Out-of-range levels are held inside the buttons, never stored raw.
        EXPECT_EQ(f.store().GetInt(m.QualitySetting), c.stored);
        EXPECT_EQ(f.game.engine.renderQuality.level, c.stored);
    }
}

TEST(Setting, StoredChoicesComeBackOnTheNextStartHeldInsideTheirGroups)
{
    SettingFixture f;
    f.Open(kHub);
    f.menu().Sounds(false);
    f.menu().Shadow(true);
    f.menu().EffectOff();
    // These values go past the menu straight into the store, as an unusual save would hold them.
    // On the reload, gear 9 comes back as 1 and drive type -2 as 0, while control type 3 lies
    // inside its group and stays.
    f.store().SetInt(keys::kGearType, 9);
    f.store().SetInt(keys::kControlType, 3);
    f.store().SetInt(keys::kDriveType, -2);
    f.store().SetFloat(keys::kCameraHeight, 40.0f);
    f.game.engine.LoadSceneNow(kHub);
    f.game.Frames(2);
    Setting& m = f.menu();
    // Sounds(false) stores 1, and the restored 1 means volume 0.
    EXPECT_EQ(f.store().GetInt(keys::kMusic), 1);
    EXPECT_FLOAT_EQ(f.game.engine.GlobalVolume(), 0.0f);
    EXPECT_TRUE(f.game.engine.renderQuality.shadows);
    EXPECT_FALSE(m._camera->colorLookup->enabled);
    EXPECT_EQ(f.store().GetInt(keys::kGearType), 1);
    EXPECT_EQ(f.store().GetInt(keys::kControlType), 3);
    EXPECT_EQ(f.kit.SteeringControlType(), 3);
    EXPECT_EQ(f.store().GetInt(keys::kDriveType), 0);
    // The height slider clamps a stored value and its change event stores what it kept.
    EXPECT_FLOAT_EQ(f.store().GetFloat(keys::kCameraHeight), m.CameraHeight->maxValue);
}

TEST(Setting, WeatherAndTrafficApplyOutsideTheHubOnly)
{
    for (int scene : {kHub, kWorld}) {
        SCOPED_TRACE(scene);
        SettingFixture f;
        f.Open(scene);
        // The world's own day-night component makes way for the double.
        if (GameObject* real = f.game.engine.ActiveScene()->Find("DayNight")) f.game.engine.Destroy(real);
        // The frame lets the destroyed object go before the double takes over its name, so a
        // lookup by name finds the double.
        f.game.Frames(1);
        auto* dayNight = f.game.engine.ActiveScene()->CreateObject("DayNight")->AddComponent<DayNight>();
        Setting& m = f.menu();
        // Past the rest of the start sequence's own weather choice.
        f.game.Seconds(3.1);
        m.setWeather(4);
        m.setTraffic(1);
        // The choice is stored in both scenes; the hub differs only in that nothing is re-applied.
        EXPECT_EQ(f.store().GetInt(keys::kDayNight), 4);
        EXPECT_EQ(f.store().GetInt(keys::kTSetting), 1);
        EXPECT_EQ(dayNight->presets, scene == kHub ? 0 : 1);
        EXPECT_EQ(dayNight->traffic, scene == kHub ? 0 : 1);
        // The weather buttons rest for three seconds.
        auto usable = [&m] { return m._weatherBtns[0]->gameObject().GetComponentInParent<Button>()->interactable; };
        EXPECT_FALSE(usable());
        // 2.9 seconds stay just short of the three-second rest, and the further 0.2 bring the
        // total to 3.1, just past it.
        f.game.Seconds(2.9);
        EXPECT_FALSE(usable());
        f.game.Seconds(0.2);
        EXPECT_TRUE(usable());
    }
}

TEST(Setting, OpeningAPanelShowsTheTotalsOfThatMoment)
{
    SettingFixture f;
    f.Open(kHub);
    Setting& m = f.menu();
    // The totals change after the menu has started, so the panel can show them only if it reads
    // the store when it opens.
    f.store().SetInt(keys::kMoney, 4321);
    f.store().SetInt(keys::kGem, -3);
    // The key of the drift total is itself worked out from the store, so it is asked for here
    // rather than written out.
    f.store().SetInt(keys::TotalScores(f.store()), 98765);
    m.OpenSettingsPanels(6);
    EXPECT_EQ(m.money->text, "4321");
    EXPECT_EQ(m.Gem->text, "-3");
    EXPECT_EQ(m.drift->text, "98765");
    EXPECT_TRUE(m._panelSettings->ActiveSelf());
    for (int i = 0; i < int(m.SettingsPanels.size()); ++i) EXPECT_EQ(m.SettingsPanels[std::size_t(i)]->ActiveSelf(), i == 6) << i;
    // There is no panel 42, and the request leaves panel 6 open instead of closing everything.
    m.OpenSettingsPanels(42);
    EXPECT_TRUE(m.SettingsPanels[6]->ActiveSelf());
}

TEST(Setting, TheLanguageChoiceIsStoredAndTheSceneReloads)
{
    SettingFixture f;
    f.Open(kHub);
    // This pointer is good until the reload that Language causes, which is why the second choice
    // goes through menu() again.
    Setting* before = &f.menu();
    before->Language(1);
    EXPECT_EQ(f.store().GetInt(keys::kLanguage), 1);
    EXPECT_EQ(f.store().GetInt(keys::kSetLanguage), 1);
    f.game.Frames(2);
    EXPECT_EQ(f.game.ActiveScene(), kHub);
    f.menu().Language(0);
    EXPECT_EQ(f.store().GetInt(keys::kLanguage), 0);
}

} // namespace
} // namespace sg
