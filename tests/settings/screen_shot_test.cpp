/*
 * Checks the screenshot component in two parts: how a file name is put together from album and
 * time, and how the filter buttons change the camera's colour lookup. The filter test keeps one
 * scene through a series of steps, so each step starts from the counter the step before it left.
 */
#include "settings/screen_shot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_fixture.h"
#include "core/keys.h"
#include "platform/scene.h"

namespace sg {
namespace {

using test::GameFixture;

TEST(ScreenShot, NamedByTheAlbumAndTheLocalTimeOnTheTwelveHourClock)
{
    LocalTime t;
    t.year = 2024, t.month = 3, t.day = 5, t.hour = 15, t.minute = 7, t.second = 9;
    // Hour 15 is written as 03 and hour 0 as 12. The numbers are padded to two digits, and the
    // album name runs straight into the year.
    EXPECT_EQ(ScreenShot::FileName("Street Garage", t), "Street Garage2024-03-05-03-07-09.png");
    t.hour = 0;
    EXPECT_EQ(ScreenShot::FileName("A", t), "A2024-03-05-12-07-09.png");
}

TEST(ScreenShot, FiltersCycleBothWaysAndPositionZeroTakesTheTableOff)
{
    GameFixture game;
    ScreenShot* shot = nullptr;
    Camera* camera = nullptr;
    game.engine.Scenes().Register(1, "Hub", [&](Scene& s) {
        camera = s.CreateObject("Main Camera")->AddComponent<Camera>();
        shot = s.CreateObject("Shot")->AddComponent<ScreenShot>();
        shot->CameraFilter = camera;
        for (int i = 0; i < 3; ++i) shot->Filters.push_back(std::make_shared<Texture>("F" + std::to_string(i), 1, 1));
    });
    game.engine.LoadSceneNow(1);
    // The reference is taken after the load, since the camera exists only once the scene's builder
    // has run.
    ColorLookup& effect = *camera->colorLookup;
    struct Step {
        bool next;
        int counter;
        float sharpness;
        bool table;
    };
    // From 0: next 1, 2, 0 (no table, sharpness 0); previous 2, 1, 0 (no table, sharpness 0.1).
    const Step steps[] = {{true, 1, 0, true},   {true, 2, 0, true},   {true, 0, 0, false},
                          {false, 2, 0, true},  {false, 1, 0, true},  {false, 0, 0.1f, false}};
    for (const Step& s : steps) {
        shot->changeFilter(s.next);
        SCOPED_TRACE(shot->FilterCounter);
        EXPECT_EQ(shot->FilterCounter, s.counter);
        EXPECT_EQ(effect.lookupTable != nullptr, s.table);
        // The counter indexes Filters directly, so cycling shows F1 and F2. F0 is passed over at
        // position 0, where the table is taken off, and is shown by Back instead.
        if (s.table) EXPECT_EQ(effect.lookupTable, shot->Filters[std::size_t(s.counter)]);
        EXPECT_FLOAT_EQ(effect.sharpness, s.sharpness);
        // Saturation and brightness depend only on whether a table is on, while sharpness at
        // position 0 also depends on the direction taken to get there.
        EXPECT_FLOAT_EQ(effect.saturation, s.table ? 0.0f : 0.1f);
        EXPECT_FLOAT_EQ(effect.brightness, s.table ? 0.0f : -0.1f);
    }
    // Back takes the table off; in the garage with the colour effect switched off, entry 0 comes back.
    shot->changeFilter(true);
    shot->Back();
    EXPECT_EQ(effect.lookupTable, nullptr);
    game.store().SetInt(keys::kEFL, 1);
    shot->Back();
    EXPECT_EQ(effect.lookupTable, shot->Filters[0]);
    EXPECT_EQ(shot->FilterCounter, 1) << "Back leaves the counter";
}

} // namespace
} // namespace sg
