// The free-roam city as the game runs it: the Bullet car kit, traffic on the road network, the
// player's car at the spawn point.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backends/bullet/bullet_vehicle_kit.h"
#include "backends/headless/seeded_random.h"
#include "backends/traffic/lane_traffic.h"
#include "core/game_fixture.h"
#include "core/keys.h"
#include "platform/engine.h"
#include "platform/kits/road_network.h"
#include "platform/save_store.h"
#include "scenes/game.h"

namespace sg {
namespace {

struct LivingCity {
    BulletVehicleKit vehicles; // the kits outlive the engine
    LaneTraffic traffic;
    SeededRandom random;
    test::RecordingAudio audio;
    RecordingBrowser browser;
    std::unique_ptr<Engine> engine;

    explicit LivingCity(int trafficSetting = 5, unsigned seed = 1) : random(seed)
    {
        Services services = test::TestServices(audio, browser);
        services.vehicles = &vehicles;
        services.traffic = &traffic;
        services.random = &random;
        engine = std::make_unique<Engine>(services);
        vehicles.Attach(*engine);
        traffic.Attach(*engine);
        engine->clock.fixedDeltaTime = test::kFrame;
        engine->resources.SetAssetRoot(SG_ASSET_DIR);
        RegisterGame(*engine);
        SaveStore& store = engine->Store();
        store.SetInt(keys::CarN(store), 1);
        store.SetInt(keys::kTrafficCarsNum, trafficSetting);
        engine->LoadSceneNow(2);
        Seconds(2);
    }
    void Seconds(double s)
    {
        for (long i = 0, n = std::lround(s * 60); i < n; ++i) engine->Frame(test::kFrame);
    }
    VehicleController& Player() { return *vehicles.PlayerVehicle(); }
};

// Two cars' bodies (1.9 m x 4.3 m, turned about y) overlap on the ground plane: separating axes.
bool Overlap(const GameObject& a, const GameObject& b, float shrink)
{
    const Vec3 pa = a.Position(), pb = b.Position();
    const Vec3 axes[4] = {a.Right(), a.Forward(), b.Right(), b.Forward()};
    const float half[2] = {1.9f / 2 - shrink, 4.3f / 2 - shrink};
    for (const Vec3& axis : axes) {
        auto reach = [&](const GameObject& o) {
            return std::abs(o.Right().Dot(axis)) * half[0] + std::abs(o.Forward().Dot(axis)) * half[1];
        };
        const float between = std::abs((pb - pa).Dot(axis));
        if (between > reach(a) + reach(b)) return false;
    }
    return true;
}

TEST(LivingCity, TrafficTurnsAtJunctionsAndNeverOverlapsInTenMinutesAtTheHighestDensity)
{
    LivingCity city(20);
    ASSERT_GE(city.traffic.CarTotal(), 120);
    const auto& lanes = city.engine->FindObjectOfType<RoadNetwork>()->Lanes();
    std::vector<int> lastLane(std::size_t(city.traffic.CarTotal()), -1);
    int turns = 0, overlaps = 0;
    for (int step = 0; step < 10 * 60 * 4; ++step) {
        city.Seconds(0.25);
        for (int i = 0; i < city.traffic.CarTotal(); ++i) {
            const LaneTraffic::CarView a = city.traffic.View(i);
            const RoadNetwork::Lane& lane = lanes[std::size_t(a.lane)];
            if (a.lane != lastLane[std::size_t(i)] && lane.junction >= 0 && lane.points.size() > 2) ++turns;
            lastLane[std::size_t(i)] = a.lane;
            for (int k = i + 1; k < city.traffic.CarTotal(); ++k) {
                const LaneTraffic::CarView b = city.traffic.View(k);
                if (a.state != LaneTraffic::State::Driving || b.state != LaneTraffic::State::Driving) continue;
                if (Overlap(*a.object, *b.object, 0.05f)) {
                    if (++overlaps < 5)
                        ADD_FAILURE() << "cars " << i << " and " << k << " overlap at " << a.object->Position().x << ", "
                                      << a.object->Position().z << " after " << (step + 1) / 4.0 << " s";
                }
            }
        }
    }
    EXPECT_EQ(overlaps, 0);
    EXPECT_GT(turns, 200) << "traffic turns at junctions";
}

TEST(LivingCity, ASeededRunRepeatsExactly)
{
    auto run = [](unsigned seed) {
        LivingCity city(5, seed);
        city.engine->input.SetAxis("throttle", 1);
        city.Seconds(6);
        city.engine->input.SetAxis("throttle", 0);
        city.engine->input.SetAxis("brake", 1);
        city.Seconds(6);
        std::vector<float> out;
        for (int i = 0; i < city.traffic.CarTotal(); ++i) {
            const Vec3 p = city.traffic.View(i).object->Position();
            out.insert(out.end(), {p.x, p.z});
        }
        const Vec3 p = city.Player().Object()->Position();
        out.insert(out.end(), {p.x, p.y, p.z});
        return out;
    };
    const std::vector<float> first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

} // namespace
} // namespace sg
