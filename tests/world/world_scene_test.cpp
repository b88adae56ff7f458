/*
 * Loads the full city and checks it as a whole: its roads and missions, the traffic on its lanes,
 * the maps, and the key help. City installs the traffic, minimap and compass before loading scene
 * 2, and the tests then step game time and compare positions, targets or texts before and after.
 * Those three services outlive a scene, so several tests load it again to see that nothing from
 * the previous visit remains. Traffic is reached both through the holder's children and through
 * View(), and the tests rely on both giving the cars in the same order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "backends/headless/fake_minimap.h"
#include "backends/headless/scripted_vehicle.h"
#include "backends/traffic/lane_traffic.h"
#include "core/keys.h"
#include "garage/garage_fixture.h"
#include "garage/loadplayer.h"
#include "modes/levels.h"
#include "platform/kits/road_network.h"
#include "platform/physics.h"
#include "platform/widgets.h"
#include "world/drift_heat_map.h"
#include "world/key_help.h"
#include "world/map_mirror.h"
#include "world/near_miss.h"
#include "world/nm_c.h"
#include "world/speed_camera.h"

namespace sg {
namespace {

struct TrafficKitFirst {
    // A base listed first: the kits outlive the fixture's engine.
    LaneTraffic traffic;
    FakeMinimap minimap;
    FakeCompass compass;
};

// The free-roam world as the game builds it from assets/world.json, with traffic on its lanes.
struct City : TrafficKitFirst, test::GarageFixture {
    // The services must be set and the traffic attached before the scene loads, since its
    // components look for them as they start. The wait afterwards lets the player's car and the
    // traffic appear.
    City()
    {
        game.engine.services.traffic = &traffic;
        game.engine.services.minimap = &minimap;
        game.engine.services.compass = &compass;
        traffic.Attach(game.engine);
        store().SetInt(keys::CarN(store()), 1);
        game.engine.LoadSceneNow(2);
        game.Seconds(1.5);
    }
    /// Where each traffic car's plate reads from in the plates' picture, in the holder's order.
    std::vector<std::pair<float, float>> Plates()
    {
        // The lowest u and v over a plate's vertices give the corner of its piece of the picture.
        // Corners at u 0.25 and 0.5 and v 0.1 and 0.2, for example, give (0.25, 0.1). Every car
        // must have a Plates descendant with a mesh, as nothing is checked here.
        std::vector<std::pair<float, float>> out;
        for (GameObject* car : traffic.Holder()->Children()) {
            float u = 1, v = 1;
            for (const MeshVertex& corner : car->FindDescendant("Plates")->GetComponent<MeshRenderer>()->mesh.data->vertices)
                u = std::min(u, corner.uv[0]), v = std::min(v, corner.uv[1]);
            out.emplace_back(u, v);
        }
        return out;
    }
    template <class T> std::vector<T*> All()
    {
        std::vector<T*> out;
        game.engine.ActiveScene()->FindObjectsOfType(out);
        return out;
    }
};

TEST(WorldScene, CityHasTaggedRoadsWallsBuildingsAndItsRoadEvents)
{
    City city;
    Scene& scene = *city.game.engine.ActiveScene();
    std::vector<GameObject*> roads, walls, buildings;
    scene.FindAllWithTag("Road", roads);
    scene.FindAllWithTag("Wall", walls);
    scene.FindAllWithTag("Building", buildings);
    EXPECT_EQ(roads.size(), 22u) << "9 roads each way: 8 x 8 blocks; and the 4 sides of the ring road";
    EXPECT_GE(walls.size(), 4u);
    EXPECT_EQ(buildings.size(), 52u) << "12 of the 64 blocks are lots";
    EXPECT_GE(city.All<SpeedCamera>().size(), 6u);
    ASSERT_NE(scene.FindWithTag("RewardpnlManager"), nullptr);
    Levels* levels = scene.FindObjectOfType<Levels>();
    ASSERT_NE(levels, nullptr);
    EXPECT_GE(levels->Count(), 5);
    // These lists run side by side, one entry for a level at the same index, so a level added to
    // one has to be added to all of them.
    for (auto* list : {&levels->LevelsEnd, &levels->LevelsStartMiniMap, &levels->LevelsEndMiniMap, &levels->Police})
        EXPECT_EQ(int(list->size()), levels->Count());
    // A road check from above a road finds the road first.
    RaycastHit hit;
    // Starts 1 above the ground and looks straight down for at most 3, so the first collider met
    // is the surface itself.
    ASSERT_TRUE(city.game.engine.physics.Raycast({0, 1, -100}, {0, -1, 0}, hit, 3));
    EXPECT_EQ(hit.collider->Tag(), "Road");
}

TEST(WorldScene, TrafficCarsDriveTheRoadNetworkWithZoneAndBody)
{
    // The first city is built, read and destroyed inside the lambda before the second one exists.
    // A plate counter that carried on from one city to the next would make the two lists differ.
    const std::vector<std::pair<float, float>> earlier = [] { return City().Plates(); }();
    City city;
    GameObject* holder = city.traffic.Holder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->name, "TrafficHolder");
    EXPECT_GE(city.traffic.CarCount(), 30);
    EXPECT_EQ(int(holder->Children().size()), city.traffic.CarCount());
    auto* net = city.game.engine.FindObjectOfType<RoadNetwork>();
    ASSERT_NE(net, nullptr);
    std::vector<Vec3> before;
    for (GameObject* car : holder->Children()) {
        EXPECT_NE(car->GetComponentInChildren<NearMiss>(), nullptr);
        EXPECT_NE(car->GetComponentInChildren<NmC>(), nullptr);
        ASSERT_NE(car->FindDescendant("Plates"), nullptr);
        before.push_back(car->Position());
    }
    // Each car its own number plate, counted out as the cars are made: the same in every run.
    const std::vector<std::pair<float, float>> plates = city.Plates();
    // A set drops duplicates, so equal sizes mean that no two cars share a plate.
    EXPECT_EQ(std::set(plates.begin(), plates.end()).size(), plates.size());
    EXPECT_EQ(plates, earlier);
    city.game.Seconds(1);
    // The earlier positions were stored in the holder's order and are compared here by View index.
    for (int i = 0; i < city.traffic.CarTotal(); ++i) {
        const LaneTraffic::CarView car = city.traffic.View(i);
        const Vec3 p = car.object->Position();
        EXPECT_GT(std::hypot(p.x - before[std::size_t(i)].x, p.z - before[std::size_t(i)].z), 0.5f) << i;
        // 55 km/h is about 15.28 m/s; the small addition allows for rounding.
        EXPECT_LT(car.speed, 55 / 3.6f + 0.01f) << i;
        // Starts outside the accepted range, so the check fails if Project leaves the distance
        // unset. A car has to stay within a centimetre of its lane.
        float off = 1;
        net->Project(car.lane, p, &off);
        EXPECT_LT(off, 0.01f) << i << " at " << p.x << ", " << p.z;
    }
    // Hiding the holder stops them.
    holder->SetActive(false);
    const Vec3 still = holder->Children()[0]->Position();
    city.game.Seconds(0.5);
    EXPECT_EQ(holder->Children()[0]->Position(), still);
}

// A car brought back near the player starts at the player's speed + 30 km/h, held to its lane's
// limit (50 km/h on the city's streets).
TEST(WorldScene, ATrafficCarBroughtBackStartsAtThePlayersSpeedPlus30)
{
    struct Case { float playerKmh, startKmh; };
    // 0 and 15 km/h give 30 and 45. At 40 the sum would be 70, so the lane's limit holds it to 50.
    for (const Case c : {Case{0, 30}, Case{15, 45}, Case{40, 50}}) {
        SCOPED_TRACE(c.playerKmh);
        City city;
        // The cast relies on the fixture's kit handing out scripted vehicles, whose speed a test
        // can set.
        auto& player = static_cast<ScriptedVehicle&>(*city.kit.PlayerVehicle());
        player.SetSpeedKmh(c.playerKmh);
        // In a corner of the city: the cars across it are brought back.
        player.Object()->SetPosition({-250, 0.5f, -250});
        std::vector<Vec3> last;
        for (int i = 0; i < city.traffic.CarTotal(); ++i) last.push_back(city.traffic.View(i).object->Position());
        int broughtBack = 0;
        for (int frame = 0; frame < 120; ++frame) {
            city.game.Frames(1);
            for (int i = 0; i < city.traffic.CarTotal(); ++i) {
                const LaneTraffic::CarView car = city.traffic.View(i);
                const Vec3 p = car.object->Position();
                // Even at 55 km/h a car covers only about 15 m in a whole second, so more than 20
                // m in a single frame means it was moved and not driven.
                if (std::hypot(p.x - last[std::size_t(i)].x, p.z - last[std::size_t(i)].z) > 20) {
                    ++broughtBack;
                    // Read in the frame of the jump, before the traffic has had time to change the
                    // speed much; the tolerance is 1 km/h.
                    EXPECT_NEAR(car.speed * 3.6f, c.startKmh, 1) << i;
                }
                // Updated every frame, so that each jump is counted once and ordinary driving
                // never adds up to 20 m.
                last[std::size_t(i)] = p;
            }
        }
        // Without a minimum the test would pass even if no car had been brought back and no speed
        // compared.
        EXPECT_GE(broughtBack, 5);
    }
}

// The map, the compass and the traffic outlive the world; coming back to it they must let go of the
// last visit's car and traffic and follow the new ones.
TEST(WorldScene, ReenteringTheCityFollowsTheNewCarAndTraffic)
{
    City city;
    GameObject* firstCar = city.minimap.Target();
    ASSERT_NE(firstCar, nullptr);
    EXPECT_EQ(firstCar, city.compass.Target());
    // Two ways back into the city: through scene 1, and by loading scene 2 over itself.
    for (int hub : {1, 2}) {
        SCOPED_TRACE(hub == 1 ? "via the hub" : "restarted");
        city.game.engine.LoadSceneNow(hub);
        city.game.Seconds(1.5);
        city.game.engine.LoadSceneNow(2);
        // A single frame is enough to drop the old target but too early for the new car, so both
        // targets must be null at this point.
        city.game.Frames(1);
        EXPECT_EQ(city.minimap.Target(), nullptr) << "the last visit's car is gone";
        EXPECT_EQ(city.compass.Target(), nullptr);
        city.game.Seconds(2.5);
        Loadplayer* loader = city.game.engine.FindObjectOfType<Loadplayer>();
        ASSERT_NE(loader, nullptr);
        // Checked before the comparisons below, which would also hold if the car and both targets
        // were null.
        ASSERT_NE(loader->CarLoaded.get(), nullptr);
        // Compared with the loader's car and not with the first one, whose address could be reused
        // by a new object.
        EXPECT_EQ(city.minimap.Target(), loader->CarLoaded.get());
        EXPECT_EQ(city.compass.Target(), loader->CarLoaded.get());
        EXPECT_GE(city.traffic.CarCount(), 30);
    }
}

TEST(WorldScene, KeyHelpFollowsTheLastDeviceUntilDismissed)
{
    City city;
    auto* help = city.game.engine.ActiveScene()->FindObjectOfType<KeyHelp>(true);
    ASSERT_NE(help, nullptr);
    Input& input = city.game.engine.input;
    EXPECT_TRUE(help->_panel->ActiveSelf());
    EXPECT_EQ(help->_text->text, KeyHelp::kKeyboardHelp);
    input.lastDevice = InputDevice::Controller;
    // The help changes when its component is updated, so a few frames have to pass after each
    // change of device.
    city.game.Seconds(0.1);
    EXPECT_EQ(help->_text->text, KeyHelp::kControllerHelp);
    input.lastDevice = InputDevice::Touch;
    city.game.Seconds(0.1);
    EXPECT_FALSE(help->_panel->ActiveSelf()) << "the pedals are on screen";
    // Touch hides the panel only for as long as it is the last device: going back to the keyboard
    // shows it again. Dismissing it is different and has to last.
    input.lastDevice = InputDevice::Keyboard;
    city.game.Seconds(0.1);
    ASSERT_TRUE(help->_panel->ActiveSelf());
    help->Dismiss();
    // The controller brought up its own help earlier, so a panel that stays hidden now can be put
    // down to the dismissal.
    input.lastDevice = InputDevice::Controller;
    city.game.Seconds(0.1);
    EXPECT_FALSE(help->_panel->ActiveSelf());
    city.game.engine.LoadSceneNow(2);
    city.game.Seconds(0.5);
    // Loading the scene replaced its objects, so the component must be looked up again before it
    // is used. The last device is still the controller, which would show the panel if the
    // dismissal had been forgotten.
    help = city.game.engine.ActiveScene()->FindObjectOfType<KeyHelp>(true);
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->_panel->ActiveSelf()) << "dismissed once, gone for good";
}

TEST(WorldScene, TheBigMapShowsWhatTheCornerMapMarksWhereItMarksIt)
{
    City city;
    auto* heat = city.game.engine.ActiveScene()->FindObjectOfType<DriftHeatMap>(true);
    ASSERT_NE(heat, nullptr);
    // The map is opened first, and the mirror is looked for once it has had a few frames to fill.
    heat->OpenMap();
    city.game.Seconds(0.1);
    auto* mirror = city.game.engine.ActiveScene()->FindObjectOfType<MapMirror>();
    ASSERT_NE(mirror, nullptr);
    GameObject* corner = city.game.engine.Find("Minimap");
    ASSERT_NE(corner, nullptr);
    // Counts the active images on the corner map, leaving out the road pieces and the heat layer,
    // which are background and not markers. The mirror must show exactly this many.
    int marks = 0;
    for (GameObject* child : corner->Children())
        if (child->GetComponent<Image>() && child->ActiveSelf() && !child->name.starts_with("MapRoad") && child->name != "CornerHeat") ++marks;
    EXPECT_GT(marks, 10) << "stations, services, missions and the player";
    EXPECT_EQ(mirror->Shown(), marks);
    // The player's diamond, at the same place of the bigger map.
    const Image* from = corner->FindChild("PlayerDot")->GetComponent<Image>();
    const Image* to = mirror->gameObject().FindChild("Big PlayerDot")->GetComponent<Image>();
    // Centres are compared and not corners, so the two diamonds may differ in size. With a scale
    // of 3, a centre at 40 on the corner map has to be at 120 on the big one.
    EXPECT_NEAR(to->rect.x + to->rect.w / 2, (from->rect.x + from->rect.w / 2) * mirror->scale, 0.01f);
    EXPECT_NEAR(to->rect.y + to->rect.h / 2, (from->rect.y + from->rect.h / 2) * mirror->scale, 0.01f);
    // A marker the corner map hides is hidden on the big map too.
    corner->FindChild("PlayerDot")->SetActive(false);
    // Called directly instead of running a frame, so no other component can change the corner map
    // between hiding the dot and counting.
    mirror->Update();
    EXPECT_EQ(mirror->Shown(), marks - 1);
}

} // namespace
} // namespace sg
