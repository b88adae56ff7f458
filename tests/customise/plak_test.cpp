/*
 * Checks when the text on a number plate is visible to the camera. Each case builds a small street
 * scene, may add a wall or lengthen the car body, places the camera and runs one frame, in which
 * the plate component decides for both texts. A plate has to face the camera and have a free line
 * of sight.
 */
#include "customise/plak.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/kits/chase_camera.h"
#include "platform/physics.h"
#include "platform/widgets.h"

namespace sg {
namespace {

// A car 4.3 m long facing +z with its body collider, both plates and their texts, and a camera.
struct PlateScene {
    // The engine keeps using these services, so they are declared before it and destroyed after
    // it.
    Services services;
    Engine engine{services};
    GameObject* car = nullptr;
    Plak* plak = nullptr;
    GameObject* camera = nullptr;

    PlateScene()
    {
        engine.Scenes().Register(0, "Street", [](Scene&) {});
        engine.LoadSceneNow(0);
        Scene& scene = *engine.ActiveScene();
        car = scene.CreateObject("Car");
        GameObject* body = scene.CreateObject("Body", car);
        body->localPosition = {0, 0.6f, 0};
        body->AddComponent<Collider>()->size = {1.8f, 0.8f, 4.3f};
        GameObject* part = scene.CreateObject("PlatePart", car);
        plak = part->AddComponent<Plak>();
        auto plate = [&](const char* name, float z, Label*& text) {
            GameObject* o = scene.CreateObject(name, part);
            o->localPosition = {0, 0.5f, z};
            text = scene.CreateObject("Text", o)->AddComponent<Label>();
            return o;
        };
        // The plates stand at 2.22 and the body ends at 4.3 / 2 = 2.15, so they sit just 0.07
        // outside the collider.
        plak->Plate = plate("PlateF", 2.22f, plak->PlateTxt);
        plak->PlateB = plate("PlateB", -2.22f, plak->PlateTxtB);
        camera = scene.CreateObject("Camera");
        camera->AddComponent<Camera>();
    }
    void LookFrom(Vec3 at)
    {
        camera->SetPosition(at);
        camera->SetRotation(ChaseCamera::LookRotation(Vec3{0, 0.5f, 0} - at));
        engine.Frame(1.0f / 60);
    }
    // A hidden text stays active but is moved far off to the left, so its position tells whether
    // it shows.
    static bool Shown(const Label* text) { return text->rect.x > -1000; }
};

TEST(Plak, APlateTextShowsOnlyForAPlateFacingTheCameraWithNothingBetween)
{
    struct Case {
        const char* name;
        Vec3 camera;
        bool wall;        ///< a wall 3 m in front of the car
        float bodyLength; ///< of the car's own collider; the plates stand 2.22 m from its middle
        bool front, rear;
    };
    const Case cases[] = {
        {"in front", {0, 1.5f, 9}, false, 4.3f, true, false},
        {"behind", {0, 1.5f, -9}, false, 4.3f, false, true},
        {"in front, a wall between", {0, 1.5f, 9}, true, 4.3f, false, false},
        {"behind, the wall on the other side", {0, 1.5f, -9}, true, 4.3f, false, true},
        {"at the front corner, the plates set into the body", {1.5f, 0.8f, 5}, false, 4.6f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlateScene s;
        // At a length of 4.6 the body reaches 2.3 and encloses the plates at 2.22. The front text
        // must still show, so the car's own collider may not count as an obstacle.
        s.car->FindChild("Body")->GetComponent<Collider>()->size.z = c.bodyLength;
        if (c.wall) {
            GameObject* wall = s.engine.ActiveScene()->CreateObject("Wall");
            // The wall covers z from 5.05 to 5.35, between the front plate and a camera at 9, but
            // not between the rear plate and one at -9.
            wall->localPosition = {0, 1, 5.2f};
            wall->AddComponent<Collider>()->size = {6, 2, 0.3f};
        }
        s.LookFrom(c.camera);
        EXPECT_EQ(PlateScene::Shown(s.plak->PlateTxt), c.front);
        EXPECT_EQ(PlateScene::Shown(s.plak->PlateTxtB), c.rear);
    }
}

} // namespace
} // namespace sg
