// The physics world finds fixed colliders for a ray through a grid; every answer must be the one
// testing every collider gives, bit for bit, while colliders come, move, turn, change body and go.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace sg {
namespace {

// The same numbers on every platform.
struct Lcg {
    std::uint32_t state;
    // The multiplication wraps at 32 bits, which is defined for unsigned numbers. The low 8 bits
    // are dropped because a float holds the remaining 24 exactly; a value halfway up that range
    // turns In(1, 6) into 3.5.
    float In(float lo, float hi)
    {
        state = state * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(state >> 8) / float(1u << 24);
    }
};

// Makes boxes 3, 10, 17 and so on triggers; the layer is chosen separately, by the remainder of 5.
constexpr int kTriggerLayerEvery = 7;

// Builds one street for both tests and puts each ray to the engine twice, once through the grid
// and once through the plain search over all colliders, which serves as the reference.
struct RayGridFixture : ::testing::Test {
    Engine engine;
    Scene* scene = nullptr;
    GameObject* row = nullptr;
    GameObject* car = nullptr;
    std::vector<GameObject*> boxes;
    // Count the rays asked and those that met something, so a test can tell that agreement was not
    // reached on misses alone.
    int rays = 0, hits = 0;

    // The position is relative to the parent when there is one, and yaw is in degrees around the
    // vertical axis. Needs scene to be set.
    GameObject* Box(const std::string& name, Vec3 at, Vec3 size, float yaw = 0, GameObject* parent = nullptr)
    {
        GameObject* o = scene->CreateObject(name, parent);
        o->localPosition = at;
        o->localRotation = Quat::Euler(0, yaw, 0);
        o->AddComponent<Collider>()->size = size;
        return o;
    }

    // A street of a few dozen boxes, spheres and zones on a ground slab wider than any cell, one
    // row under a parent, two boxes in the same place and a car with a body.
    RayGridFixture()
    {
        engine.Scenes().Register(0, "Street", [](Scene&) {});
        engine.LoadSceneNow(0);
        scene = engine.ActiveScene();
        // Its top lies at y = 0, since it is centred at -0.1 and 0.2 thick.
        Box("ground", {0, -0.1f, 0}, {120, 0.2f, 120});
        row = scene->CreateObject("row");
        // The last eight boxes hang under this parent at local z = 0, so moving it moves eight
        // colliders without touching them.
        row->localPosition = {0, 0, 28};
        Lcg r{7};
        for (int i = 0; i < 64; ++i) {
            // Eight by eight places, 7 m apart: box 10 stands in column 2 of row 1, at x = -10.5
            // and z = -17.5.
            const float x = -24.5f + 7 * float(i % 8), z = -24.5f + 7 * float(i / 8);
            const float h = r.In(1, 6);
            GameObject* o = i / 8 == 7 ? Box("b" + std::to_string(i), {x, h / 2, 0}, {r.In(1, 4), h, r.In(1, 4)}, r.In(0, 90), row)
                                       : Box("b" + std::to_string(i), {x, h / 2, z}, {r.In(1, 4), h, r.In(1, 4)}, r.In(0, 90));
            auto* c = o->GetComponent<Collider>();
            if (i % 9 == 4) {
                c->shape = Collider::Shape::Sphere;
                // Half the height, so a sphere rests on the ground as the box it replaces would.
                c->radius = h / 2;
            }
            if (i % kTriggerLayerEvery == 3) c->isTrigger = true;
            // Layer 3 is the one the masked rays single out or leave out.
            if (i % 5 == 2) o->layer = 3;
            boxes.push_back(o);
        }
        Box("twinA", {30, 1, 30}, {2, 2, 2});
        Box("twinB", {30, 1, 30}, {2, 2, 2});
        car = scene->CreateObject("car");
        car->localPosition = {-30, 0.8f, -30};
        // Kinematic, so the car stays where the tests put it. Its collider sits on the child named
        // body, and that is the name a hit reports.
        car->AddComponent<Rigidbody>()->isKinematic = true;
        Box("body", {0, 0, 0}, {1.9f, 1.4f, 4.3f}, 0, car);
    }

    // Asks both searches and compares collider, distance, point and normal with exact equality. An
    // ASSERT here leaves this helper alone, so callers must look at HasFatalFailure to stop.
    void Same(Vec3 origin, Vec3 direction, float maxDistance = 1e9f, std::uint32_t mask = kAllLayers, bool triggers = false)
    {
        RaycastHit a, b;
        const bool grid = engine.physics.Raycast(origin, direction, a, maxDistance, mask, triggers);
        const bool every = engine.physics.RaycastEveryCollider(origin, direction, b, maxDistance, mask, triggers);
        ++rays;
        const std::string ray = "from " + std::to_string(origin.x) + "," + std::to_string(origin.y) + "," + std::to_string(origin.z) +
                                " toward " + std::to_string(direction.x) + "," + std::to_string(direction.y) + "," +
                                std::to_string(direction.z) + " within " + std::to_string(maxDistance);
        ASSERT_EQ(grid, every) << ray;
        // Both missed, as the line above has made sure, so there is no hit to compare.
        if (!grid) return;
        ++hits;
        ASSERT_EQ(a.collider, b.collider) << ray << ": " << a.collider->gameObject().name << " instead of " << b.collider->gameObject().name;
        EXPECT_EQ(a.distance, b.distance) << ray;
        EXPECT_EQ(a.point, b.point) << ray;
        EXPECT_EQ(a.normal, b.normal) << ray;
    }

    // Rays from all over the street in all directions, short and long, with every mask.
    void Sweep(std::uint32_t seed, int count = 300)
    {
        Lcg r{seed};
        // Stops at the first disagreement instead of repeating it hundreds of times.
        for (int i = 0; i < count && !HasFatalFailure(); ++i) {
            const Vec3 origin{r.In(-70, 70), r.In(-0.5f, 7), r.In(-70, 70)};
            Vec3 direction{r.In(-1, 1), r.In(-0.4f, 0.2f), r.In(-1, 1)};
            // A vertical ray never leaves its column of the grid, a case that random directions
            // would hardly ever give.
            if (i % 10 == 0) direction = {0, -1, 0};
            const float reach[] = {3, 25, 1e9f};
            // Ten and three share no factor, so the vertical rays also get each of the three
            // reaches in turn.
            Same(origin, direction, reach[i % 3]);
            // Layer 3 alone with triggers counted, then every layer but 3 with triggers counted on
            // each second turn.
            Same(origin, direction, reach[i % 3], 1u << 3, true);
            Same(origin, direction, reach[i % 3], ~(1u << 3), i % 2 == 0);
        }
    }
};

TEST_F(RayGridFixture, RaysAnswerAsTestingEveryColliderDoes)
{
    Sweep(1);
    ASSERT_FALSE(HasFatalFailure());
    const PhysicsWorld::GridLayout grid = engine.physics.RayGridLayout();
    // With just a few cells a ray would hardly have to walk, and the comparison would say little
    // about the grid.
    ASSERT_GT(grid.cellsX * grid.cellsZ, 4);

    struct Case {
        const char* what;
        Vec3 origin, direction;
        float reach;
    };
    std::vector<Case> cases = {
        {"from inside a box", boxes[9]->Position(), {1, 0, 0.3f}, 1e9f},
        {"from inside a sphere", boxes[13]->Position(), {0, 0, 1}, 1e9f},
        {"zero length", {0, 1, 0}, {0, 0, 0}, 1e9f},
        {"no reach", {-24.5f, 0.5f, -30}, {0, 0, 1}, 0},
        {"from far outside the grid", {-5000, 1, -24.5f}, {1, 0, 0.0001f}, 1e9f},
        {"back at the grid from far away", {4000, 20, 4000}, {-1, -0.005f, -1}, 1e9f},
        {"missing the grid", {-5000, 1, -5000}, {1, 0, -1}, 1e9f},
        {"straight down", {-24.5f, 20, -24.5f}, {0, -1, 0}, 1e9f},
        {"straight up from under the ground", {3, -5, 3}, {0, 1, 0}, 1e9f},
        {"along inside the ground slab", {-70, -0.1f, 0.5f}, {1, 0, 0}, 1e9f},
        {"just over the ground", {-70, 0.01f, -21}, {1, 0, 0}, 1e9f},
    };
    // Along cell borders, through cell corners and along the grid's own edges.
    for (int i = 0; i <= grid.cellsX; i += 3) {
        // Worked out from the grid's own layout, so the ray runs on the border itself, where
        // rounding decides which cell it belongs to. The loop includes the far edge.
        const float x = grid.minX + float(i) * grid.cell;
        cases.push_back({"along a border in z", {x, 0.7f, grid.minZ - 10}, {0, 0, 1}, 1e9f});
        cases.push_back({"along a border in z, down a little", {x, 4, grid.minZ}, {0, -0.05f, 1}, 1e9f});
    }
    for (int k = 0; k <= grid.cellsZ; k += 3) {
        const float z = grid.minZ + float(k) * grid.cell;
        cases.push_back({"along a border in x, backwards", {grid.minX + float(grid.cellsX) * grid.cell + 5, 0.7f, z}, {-1, 0, 0}, 1e9f});
    }
    // Equal steps in x and z reach both borders at the same moment, so the walk has to choose
    // between neighbours at each corner.
    cases.push_back({"through cell corners", {grid.minX, 0.6f, grid.minZ}, {grid.cell, 0, grid.cell}, 1e9f});
    cases.push_back({"through cell corners the other way", {grid.minX + 12 * grid.cell, 0.6f, grid.minZ}, {-grid.cell, 0, grid.cell}, 1e9f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Same(c.origin, c.direction, c.reach);
        // The same ray again, meeting only layer 3 and counting triggers.
        Same(c.origin, c.direction, c.reach, 1u << 3, true);
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_GT(hits, rays / 8) << "the rays should meet something often";
    RaycastHit hit;

    // Just past a cell border stand a thin box and, reaching back over the border, a ball the ray
    // meets a little later: met first in the earlier cell, the ball must not end the walk.
    const float border = grid.minX + float(grid.cellsX / 2) * grid.cell;
    // The box's near face is 0.1 past the border. The ball's centre is 2.99 to the side of the ray
    // with a radius of 3, so the ray cuts it for about 0.245 either way of border + 0.5 and enters
    // near border + 0.255, after the box. The ball still reaches back to border - 2.5, into the
    // earlier cell.
    Box("thin", {border + 0.15f, 1, -65}, {0.1f, 1, 1});
    GameObject* ball = Box("ball", {border + 0.5f, 1, -65 + 2.99f}, {1, 1, 1});
    ball->GetComponent<Collider>()->shape = Collider::Shape::Sphere;
    ball->GetComponent<Collider>()->radius = 3;
    Same({border - 5, 1, -65}, {1, 0, 0});
    ASSERT_TRUE(engine.physics.Raycast({border - 5, 1, -65}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "thin");

    // Of two boxes in the same place the one added first is met, in the grid as in the list.
    ASSERT_TRUE(engine.physics.Raycast({30, 1, 20}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject().name, "twinA");
    RaycastHit inside;
    ASSERT_TRUE(engine.physics.Raycast(boxes[9]->Position(), {1, 0, 0}, inside, 1e9f, ~(1u << 3), true));
    // A ray that starts inside a collider meets it at distance 0.
    EXPECT_EQ(inside.distance, 0);
}

TEST_F(RayGridFixture, TheGridFollowsCollidersAddedMovedTurnedAndRemoved)
{
    // Lets the rays use the grid before anything changes, so the changes below meet a grid already
    // in use.
    Sweep(2, 100);
    RaycastHit hit;
    // Counts triggers too and gives an empty name on a miss.
    auto hitName = [&](Vec3 origin, Vec3 direction) {
        return engine.physics.Raycast(origin, direction, hit, 1e9f, kAllLayers, true) ? hit.collider->gameObject().name : std::string();
    };
    struct Change {
        const char* what;
        // A plain function pointer, so the changes cannot capture anything and work through the
        // fixture passed to them.
        void (*apply)(RayGridFixture&);
        bool frame; // through a physics step, or straight to the next ray
    };
    // The changes build on one another and must keep their order: box 21 is taken by the car,
    // driven along and then set down, and twinB is moved before it goes back. Those without a
    // frame must be seen by the very next ray.
    const Change changes[] = {
        {"a box moved across the street", [](RayGridFixture& f) { f.boxes[0]->localPosition = {40, 1, -40}; }, false},
        {"a box turned and grown", [](RayGridFixture& f) {
             f.boxes[10]->localRotation = Quat::Euler(0, 45, 0);
             f.boxes[10]->localScale = {3, 1, 3};
         }, true},
        {"the row's parent moved", [](RayGridFixture& f) { f.row->localPosition = {0, 0, -40}; }, false},
        {"boxes added inside and far outside the grid", [](RayGridFixture& f) {
             for (int i = 0; i < 40; ++i) f.boxes.push_back(f.Box("new" + std::to_string(i), {float(i) * 9 - 180, 1, 150}, {2, 2, 2}));
             f.boxes.push_back(f.Box("newInside", {3.5f, 1, 3.5f}, {1, 2, 1}));
         }, false},
        {"a box destroyed", [](RayGridFixture& f) { f.engine.Destroy(f.boxes[18]); }, true},
        {"a box hidden and a collider switched off", [](RayGridFixture& f) {
             f.boxes[19]->SetActive(false);
             f.boxes[20]->GetComponent<Collider>()->SetEnabled(false);
         }, false},
        {"a fixed box carried off by the car", [](RayGridFixture& f) {
             f.boxes[21]->SetParent(f.car);
             f.car->localPosition = {50, 0.8f, 50};
         }, false},
        {"the car driven on", [](RayGridFixture& f) { f.car->localPosition = {-50, 0.8f, 10}; }, true},
        {"the box set down again and moved", [](RayGridFixture& f) {
             f.boxes[21]->SetParent(nullptr);
             f.boxes[21]->localPosition = {-5, 1, -60};
         }, false},
        {"a fixed box given a body, then moved", [](RayGridFixture& f) {
             f.boxes[22]->AddComponent<Rigidbody>()->isKinematic = true;
             // Runs a frame between adding the body and moving the box, so the move happens to a
             // collider that has already been through a physics step with its body.
             f.engine.Frame(1.0f / 60);
             f.boxes[22]->localPosition = {12, 1, 60};
         }, false},
        {"the second of two twins moved nearer", [](RayGridFixture& f) { f.engine.Find("twinB")->localPosition = {30, 1, 28}; }, false},
        {"and back into its twin", [](RayGridFixture& f) { f.engine.Find("twinB")->localPosition = {30, 1, 30}; }, true},
    };
    std::uint32_t seed = 10;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply(*this);
        if (c.frame) engine.Frame(1.0f / 60);
        // A new seed for each change, so the rays differ from one sweep to the next.
        Sweep(seed++, 100);
        ASSERT_FALSE(HasFatalFailure());
    }
    // The moved things are met where they are now and not where they were.
    EXPECT_EQ(hitName({40, 1, -50}, {0, 0, 1}), "b0");
    EXPECT_EQ(hitName({-5, 1, -70}, {0, 0, 1}), "b21");
    EXPECT_EQ(hitName({12, 1, 50}, {0, 0, 1}), "b22");
    EXPECT_EQ(hitName({-50, 0.8f, 0}, {0, 0, 1}), "body");
    // twinB went away and came back into the same place, and the twin added first must still win.
    EXPECT_EQ(hitName({30, 1, 20}, {0, 0, 1}), "twinA");
    // The added row has a box every 9 m from x = -180, so number 20 stands at x = 0 and this ray
    // starts inside it.
    EXPECT_EQ(hitName({0, 1, 150}, {1, 0, 0}), "new20");
    const PhysicsWorld::GridLayout grown = engine.physics.RayGridLayout();
    // The ground slab ends at z = 60, while the added row stands at z = 150.
    EXPECT_GT(grown.minZ + float(grown.cellsZ) * grown.cell, 150) << "the grid grows over colliders added outside it";
}

} // namespace
} // namespace sg
