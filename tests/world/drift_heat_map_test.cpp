// The drift heat map: money lands in the cell where it was earned, the stored map reads back the
// same, a foreign text reads as none, the picture is coloured only where money was earned (and a
// payment's repaint of its one cell matches painting it all), and earned heat is stored whichever
// way the player leaves.
#include <gtest/gtest.h>

#include "backends/headless/faulty_store.h"
#include "core/keys.h"
#include "platform/engine.h"
#include "world/drift_heat_map.h"

namespace sg {
namespace {

TEST(DriftHeat, KeepsMoneyPerCellAndReadsItBack)
{
    DriftHeat h;
    h.Add(1, 1, 10);
    h.Add(15, 2, 5);    // the same 16 m cell
    h.Add(-1, 1, 7);    // the cell west of it
    h.Add(0, 0, 0);     // nothing earned, nothing kept
    EXPECT_EQ(h.cells.size(), 2u);
    EXPECT_EQ((h.cells[{0, 0}]), 15);
    EXPECT_EQ((h.cells[{-1, 0}]), 7);
    EXPECT_EQ(DriftHeat::Parse(h.Format()).Format(), h.Format());
    for (const char* text : {"", "v2;0,0,5", "v1;0,0", "v1;0,0,-5", "v1;0,0,5;", "v1;9999999,0,5"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(DriftHeat::Parse(text).cells.empty());
    }
}

TEST(DriftHeat, PaintsOnlyWhereMoneyWasEarned)
{
    DriftHeat h;
    h.Add(100, 100, 5000); // north-east
    h.Add(-100, -100, 1); // south-west, a little
    Texture picture("heat", 64, 64);
    h.Paint(picture, 128);
    // 4 m a pixel: north-east is the upper right, the most money the reddest.
    const Color hot = picture.GetPixel(57, 6);
    const Color cold = picture.GetPixel(6, 57);
    EXPECT_GT(hot.a, 0.5f);
    EXPECT_GT(hot.r, hot.b);
    EXPECT_GT(cold.a, 0.0f);
    EXPECT_GT(cold.b, cold.r);
    EXPECT_EQ(picture.GetPixel(32, 32).a, 0.0f);

    // One cell painted over the picture, as a payment does, gives the picture painted whole.
    for (int i = 0; i < 40; ++i) h.Add(float(i * 7 - 140), float(i * 5 - 90), 10 + i);
    h.Paint(picture, 128);
    const std::int64_t* total = h.Add(20, -30, 40);
    ASSERT_NE(total, nullptr);
    DriftHeat::PaintCell(picture, 128, DriftHeat::CellAt(20, -30), *total, 5000);
    Texture whole("whole", 64, 64);
    h.Paint(whole, 128, 5000);
    EXPECT_EQ(picture.rgba, whole.rgba);
}

TEST(DriftHeatMap, EarnedHeatIsStoredWhenTheCityIsLeftTheGameIsPausedOrTimePasses)
{
    enum class Way { LeaveCity, Background, DriveOn };
    for (Way way : {Way::LeaveCity, Way::Background, Way::DriveOn}) {
        SCOPED_TRACE(int(way));
        auto disk = std::make_shared<FaultyStoreBackend::Control>();
        SaveStore store{std::make_unique<FaultyStoreBackend>(nullptr, disk)};
        Services services;
        services.store = &store;
        Engine engine(services);
        DriftHeatMap* map = nullptr;
        engine.Scenes().Register(0, "City", [&](Scene& s) { map = s.CreateObject("DriftHeatMap")->AddComponent<DriftHeatMap>(); });
        engine.Scenes().Register(1, "Garage", [](Scene&) {});
        engine.LoadSceneNow(0);
        engine.Frame(1.0f / 60);
        map->EarnedAt(20, 20, 50);
        engine.Frame(1.0f / 60);
        if (way == Way::LeaveCity) engine.LoadSceneNow(1);
        if (way == Way::Background) engine.Pause();
        if (way == Way::DriveOn)
            for (int i = 0; i < int(map->saveEvery * 60) + 2; ++i) engine.Frame(1.0f / 60);
        const auto kept = disk->disk.find(keys::kDriftHeat);
        ASSERT_NE(kept, disk->disk.end());
        EXPECT_EQ(std::get<std::string>(kept->second), "v1;1,1,50");
    }
}

} // namespace
} // namespace sg
