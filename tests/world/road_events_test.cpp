/*
 * Checks what near misses, speed cameras and police contacts pay or count, by setting the player's
 * speed, calling a zone's trigger callback directly and then reading the stored money, the panels
 * and the zone's own fields. The fixture builds the scene, registers the car as the player's
 * vehicle and lets the start-up delay pass before a test begins. Money and panel state carry over
 * between the steps of a test, so payments are measured against a balance read beforehand and time
 * is advanced to let panels, flashes and spoiled zones run out.
 */
#include <gtest/gtest.h>

#include "core/wallet.h"
#include "modes/levels.h"
#include "platform/physics.h"
#include "platform/save_store.h"
#include "platform/widgets.h"
#include "world/near_miss.h"
#include "world/nm_c.h"
#include "world/police_hit.h"
#include "world/rewardpnl_manager.h"
#include "world/speed_camera.h"
#include "world/vehicle_scene.h"

namespace sg {
namespace {

// A traffic car with its zone and body, a speed camera, two police zones, the shared reward panel
// and the player's car at a speed the test sets. Zones are entered and left by calling the
// callbacks with the player's collider, as the physics world does.
class RoadEvents : public ::testing::Test {
protected:
    // Members are initialised in declaration order: the pointers first become null, then the
    // scene's constructor runs this lambda and fills them. A pointer declared after the scene
    // would be set back to null once the lambda had filled it.
    RoadEvents()
        : scene([this](Scene& s) {
              GameObject* car = test::CarObject(s);
              playerBody = car->GetComponent<Collider>();
              other = s.CreateObject("Lamp")->AddComponent<Collider>();
              wallet = s.CreateObject("PriceShow")->AddComponent<Wallet>();
              GameObject* holder = s.CreateObject("Rewards");
              holder->tag = "RewardpnlManager";
              auto* rewards = holder->AddComponent<rewardpnlManager>();
              rewards->_rewardPnl = s.CreateObject("RewardPanel");
              rewards->_rewardTxt = s.CreateObject("Amount")->AddComponent<Label>();
              rewards->_lable = s.CreateObject("Caption")->AddComponent<Label>();
              rewards->_image = s.CreateObject("Icon")->AddComponent<Image>();
              panel = rewards->_rewardPnl;
              panel->SetActive(false);
              amount = rewards->_rewardTxt;
              nearMiss = s.CreateObject("NearMissZone")->AddComponent<NearMiss>();
              nearMiss->_speed = 60;
              body = s.CreateObject("Body")->AddComponent<NmC>();
              body->_nearMiss = nearMiss;
              camera = s.CreateObject("CameraZone")->AddComponent<SpeedCamera>();
              camera->_speed = 80;
              camera->_snap = s.CreateObject("Flash");
              camera->_rewardPnl = s.CreateObject("CameraPanel");
              camera->_rewardTxt = s.CreateObject("CameraAmount")->AddComponent<Label>();
              s.CreateObject("HitImg");
              police[0] = s.CreateObject("PoliceZone")->AddComponent<PoliceHit>();
              police[1] = s.CreateObject("PoliceZone")->AddComponent<PoliceHit>();
              police[2] = s.CreateObject("PoliceZone")->AddComponent<PoliceHit>();
          })
    {
        // The scripted vehicle has to exist before the next line, because Car() looks it up by the
        // car object and dereferences the result.
        scene.kit.CreateVehicle(*scene.engine->Find(test::kCarName), {});
        scene.kit.SetPlayerVehicle(&scene.Car());
        scene.Seconds(1.1); // the zone has taken its panel
    }
    int Money() { return scene.engine->Store().GetInt("RVC"); }
    void Speed(float kmh) { scene.Car().SetSpeedKmh(kmh); }

    Collider* playerBody = nullptr;
    Collider* other = nullptr;
    Wallet* wallet = nullptr;
    GameObject* panel = nullptr;
    Label* amount = nullptr;
    NearMiss* nearMiss = nullptr;
    NmC* body = nullptr;
    SpeedCamera* camera = nullptr;
    PoliceHit* police[3] = {};
    test::VehicleScene scene; // last: its build fills the pointers above
};

TEST_F(RoadEvents, NearMissPaysTheTruncatedExcessSpeed)
{
    // The reward is the speed above 60 with its fraction dropped: 99.9 gives 39.9 and pays 39. At
    // 60 and 60.9 the miss counts but pays 0, so the panel still appears; 59.99 is below the limit
    // and shows nothing.
    const struct {
        float kmh;
        int paid;
        bool shown;
    } cases[] = {{60, 0, true}, {60.9f, 0, true}, {99.9f, 39, true}, {59.99f, 0, false}};
    for (const auto& c : cases) {
        const int before = Money();
        Speed(c.kmh);
        nearMiss->OnTriggerExit(*playerBody);
        EXPECT_EQ(Money() - before, c.paid) << c.kmh;
        EXPECT_EQ(panel->ActiveSelf(), c.shown) << c.kmh;
        if (c.shown) {
            EXPECT_EQ(amount->text, " + " + std::to_string(c.paid)) << c.kmh;
        }
        // Outlasts the panel's display time, so that the next case starts with it hidden. The
        // 59.99 case depends on this to show that no panel came up.
        scene.Seconds(3.1);
        EXPECT_FALSE(panel->ActiveSelf());
    }
}

TEST_F(RoadEvents, AScrapeSpoilsTheZoneUntilThreeSecondsAfterAnExit)
{
    Speed(100);
    body->OnCollisionEnter(Collision{other, &other->gameObject(), {}, {}});
    const int before = Money();
    nearMiss->OnTriggerExit(*playerBody);
    EXPECT_EQ(Money(), before);
    EXPECT_FALSE(panel->ActiveSelf());
    scene.Seconds(2.9);
    nearMiss->OnTriggerExit(*playerBody); // still spoiled: the reset is not due yet
    EXPECT_EQ(Money(), before);
    // More than three seconds after the second exit as well, so the zone is clear whether or not
    // that exit started the wait again.
    scene.Seconds(3.2);
    nearMiss->OnTriggerExit(*playerBody);
    EXPECT_EQ(Money(), before + 40);
    // Colliders other than the player's earn nothing.
    other->gameObject().tag = "Traffic";
    nearMiss->OnTriggerExit(*other);
    EXPECT_EQ(Money(), before + 40);
}

TEST_F(RoadEvents, CameraPaysOnEveryEntryAtOrAboveItsLimit)
{
    // 19.9 over the limit of 80 is cut to 19, and two entries make 38.
    Speed(99.9f);
    const int before = Money();
    camera->OnTriggerEnter(*playerBody);
    EXPECT_EQ(camera->_reward, 19);
    EXPECT_EQ(Money(), before + 19);
    EXPECT_TRUE(camera->_snap->ActiveSelf());
    EXPECT_EQ(camera->_rewardTxt->text, " + 19");
    scene.Seconds(0.15);
    EXPECT_FALSE(camera->_snap->ActiveSelf());
    camera->OnTriggerEnter(*playerBody); // back through it: no cool-down
    EXPECT_EQ(Money(), before + 38);
    scene.Seconds(3.1);
    EXPECT_FALSE(camera->_rewardPnl->ActiveSelf());
    EXPECT_EQ(camera->_rewardTxt->text, "");
    // Just under the limit: the balance must stay at the 38 already earned.
    Speed(79.9f);
    camera->OnTriggerEnter(*playerBody);
    EXPECT_EQ(Money(), before + 38);
}

TEST_F(RoadEvents, TheThirdContactWithOneCruiserBustsAndThreeCruisersDoNot)
{
    // Leaving the zone is what counts as a contact. Each zone keeps its own count, so three
    // contacts spread over three cruisers leave each at 1.
    for (PoliceHit* p : police) p->OnTriggerExit(*playerBody);
    EXPECT_TRUE(police[0]->HitImg->ActiveSelf());
    scene.Seconds(0.7);
    EXPECT_FALSE(police[0]->HitImg->ActiveSelf());
    for (PoliceHit* p : police) EXPECT_EQ(p->Hit, 1);
    police[0]->OnTriggerExit(*playerBody);
    EXPECT_EQ(police[0]->Hit, 2);
    // The third contact shows as the count going from 2 back to 0, while the neighbour's count
    // stays at 1.
    police[0]->OnTriggerExit(*playerBody);
    EXPECT_EQ(police[0]->Hit, 0);
    EXPECT_EQ(police[1]->Hit, 1);
    scene.Seconds(0.35);
    EXPECT_FALSE(police[0]->HitImg->ActiveSelf());
}

} // namespace
} // namespace sg
