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
#include "platform/kits/chase_camera.h"
#include "platform/kits/road_network.h"
#include "platform/physics.h"
#include "world/police_chase.h"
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

TEST(LivingCity, ATrafficCarDrivenIntoTheParkedPlayerShovesItStopsAndDrivesOn)
{
    LivingCity city;
    const RoadNetwork& net = *city.engine->FindObjectOfType<RoadNetwork>();
    // A car under way on a road, far enough from the junction ahead for the player's car to fit.
    int chosen = -1;
    for (int frame = 0; frame < 600 && chosen < 0; ++frame) {
        city.engine->Frame(test::kFrame);
        for (int i = 0; i < city.traffic.CarTotal() && chosen < 0; ++i) {
            const LaneTraffic::CarView c = city.traffic.View(i);
            const RoadNetwork::Lane& lane = net.Lanes()[std::size_t(c.lane)];
            if (lane.junction < 0 && c.distance > 4 && c.distance < lane.length - 24 && c.speed > 7) chosen = i;
        }
    }
    ASSERT_GE(chosen, 0);
    // Under way at a town speed, whatever it started with.
    ASSERT_TRUE(city.traffic.SetCarSpeed(*city.traffic.View(chosen).object, 46));
    // The player's car parked on the lane, a metre ahead of the traffic car's nose: too close to stop.
    const LaneTraffic::CarView start = city.traffic.View(chosen);
    Vec3 dir;
    const Vec3 spot = net.PointAt(start.lane, start.distance + 5.5f, &dir);
    city.Player().Teleport(spot + Vec3{0, 0.05f, 0}, ChaseCamera::LookRotation(dir));
    // Parked on the handbrake (the brake pressed at a standstill would reverse it).
    city.engine->input.SetAxis("handbrake", 1);
    GameObject& player = *city.Player().Object();
    GameObject& traffic = *start.object;
    bool knocked = false, drivingAgain = false;
    float closest = 1e9f;
    for (int i = 0; i < 60 * 8; ++i) {
        city.engine->Frame(test::kFrame);
        closest = std::min(closest, (player.Position() - traffic.Position()).Dot(dir));
        const LaneTraffic::CarView now = city.traffic.View(chosen);
        knocked = knocked || now.state == LaneTraffic::State::Knocked;
        drivingAgain = drivingAgain || (knocked && now.state == LaneTraffic::State::Driving);
    }
    const float pushed = (player.Position() - spot).Dot(dir);
    EXPECT_GT(pushed, 0.3f) << "the hit moved the parked car";
    EXPECT_GT(closest, 3.5f) << "the traffic car stayed behind it";
    EXPECT_TRUE(knocked) << "the hit traffic car stopped";
    EXPECT_TRUE(drivingAgain) << "and drove on";
}

// Buildings are the city's blocks; a police car's body corners must never be inside one during a
// ten-minute chase across the city.
TEST(LivingCity, PoliceChaseOnTheRoadsAndNeverEndAStepInsideABuilding)
{
    LivingCity city;
    std::vector<GameObject*> buildings;
    city.engine->ActiveScene()->FindAllWithTag("Building", buildings);
    ASSERT_GE(buildings.size(), 40u);
    GameObject* spawn = city.engine->Find("PoliceSpawn 0");
    ASSERT_NE(spawn, nullptr);
    GameObject* group = city.engine->Spawn("Police", spawn);
    ASSERT_NE(group, nullptr);
    std::vector<PoliceChase*> police;
    group->GetComponentsInChildren(police);
    ASSERT_EQ(police.size(), 2u);
    const RoadNetwork& net = *city.engine->FindObjectOfType<RoadNetwork>();
    unsigned pick = 12345;
    int inside = 0, closeCalls = 0;
    bool wasClose = false;
    float recentSpeed[2] = {0, 0};
    for (int frame = 0; frame < 60 * 600; ++frame) {
        // The player turns up somewhere else in the city every 25 s, so the chase crosses it.
        if (frame % (60 * 25) == 0) {
            pick = pick * 1103515245u + 12345u;
            const int lane = int((pick >> 8) % unsigned(net.LaneCount()));
            Vec3 dir;
            const Vec3 p = net.PointAt(lane, net.Lanes()[std::size_t(lane)].length / 2, &dir);
            city.Player().Teleport(p + Vec3{0, 0.05f, 0}, ChaseCamera::LookRotation(dir));
        }
        city.engine->Frame(test::kFrame);
        bool close = false;
        for (PoliceChase* car : police) {
            const GameObject& o = car->gameObject();
            // A hit on a wall can press a corner in by what the car travelled in one step, until the
            // solver has pushed it out again; deeper would be driving into the building.
            float& fastest = recentSpeed[car == police[0] ? 0 : 1];
            fastest = std::max(fastest * 0.98f, o.GetComponent<Rigidbody>()->velocity.Length());
            const float slop = fastest * test::kFrame + 0.05f;
            close = close || (o.Position() - city.Player().Object()->Position()).Length() < 10;
            for (float sx : {-0.95f, 0.95f})
                for (float sz : {-2.3f, 2.3f}) {
                    const Vec3 corner = o.TransformPoint({sx, 0, sz});
                    for (const GameObject* b : buildings) {
                        const Vec3 c = b->Position();
                        const Vec3 half = b->GetComponent<Collider>()->size * 0.5f;
                        if (std::abs(corner.x - c.x) < half.x - slop && std::abs(corner.z - c.z) < half.z - slop && ++inside < 4)
                            ADD_FAILURE() << o.name << " inside " << b->name << " at " << frame / 60.0f << " s by " << std::min(half.x - std::abs(corner.x - c.x), half.z - std::abs(corner.z - c.z)) << " v " << o.GetComponent<Rigidbody>()->velocity.Length();
                    }
                }
        }
        if (close && !wasClose) ++closeCalls;
        wasClose = close;
    }
    EXPECT_EQ(inside, 0);
    // Seeds 1 to 8 give 15 to 33 catch-ups; the chase is chaotic, so the bound keeps a margin.
    EXPECT_GE(closeCalls, 12) << "the police caught up with the player again and again";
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
