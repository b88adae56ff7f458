/*
 * Checks that a newly fitted part swaps its own material for one of the car's. With GetClr the
 * flags choose which one, and with GetClrT it is the body material after a delay. The part is
 * added to a scene where the car is already spawned, and the game then runs long enough for the
 * swap.
 */
#include "customise/get_clr.h"

#include <gtest/gtest.h>

#include "customise/appearance_fixture.h"
#include "customise/get_clr_t.h"

namespace sg {
namespace {

using test::AppearanceFixture;

TEST(GetClr, ThePartTakesTheCarMaterialOfItsFirstSetFlag)
{
    struct Case {
        const char* name;
        void (*flags)(GetClr&);
        // A pointer to member names the slot, because the materials exist only once the fixture of
        // the case has been built.
        MaterialPtr CarMaterials::*expected; // null: the part keeps its own
    };
    // Several cases set two flags to pin the order in which they are tested: ring before body,
    // tyre before light wire, light wire before front lamp, front lamp before back lamp.
    const Case cases[] = {
        {"RingBeforeBody", [](GetClr& g) { g.Ring = g.Body = true; }, &CarMaterials::ring},
        {"Body", [](GetClr& g) { g.Body = true; }, &CarMaterials::body},
        {"LasticBeforeLwire", [](GetClr& g) { g.Lastic = g.Lwire = true; }, &CarMaterials::tyre},
        {"LwireBeforeLampGlass", [](GetClr& g) { g.Lwire = g.FrontLightGlass = true; }, &CarMaterials::lightWire},
        {"FrontBeforeBackLampGlass", [](GetClr& g) { g.FrontLightGlass = g.BackLightGlass = true; }, &CarMaterials::frontLight},
        {"BackLampGlass", [](GetClr& g) { g.BackLightGlass = true; }, &CarMaterials::backLight},
        {"NoFlag", [](GetClr&) {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppearanceFixture f;
        f.Spawn();
        GameObject* part = f.game.engine.ActiveScene()->CreateObject("Part");
        auto* surface = part->AddComponent<MeshRenderer>();
        auto own = std::make_shared<Material>("PartOwn");
        surface->materials = {own};
        c.flags(*part->AddComponent<GetClr>());
        f.game.Seconds(0.2);
        // The pointers are compared, so the part must share the car's material and not hold a
        // copy; later paint changes then reach it too.
        EXPECT_EQ(surface->material(), c.expected ? f.materials.*c.expected : own);
    }
}

TEST(GetClrT, ThePartTakesTheBodyMaterialOneSecondAfterItStarts)
{
    AppearanceFixture f;
    f.Spawn();
    auto* surface = f.game.engine.ActiveScene()->CreateObject("Part")->AddComponent<MeshRenderer>();
    surface->gameObject().AddComponent<GetClrT>();
    // The renderer has no material of its own, so null at 0.9 s means the swap is still pending;
    // at 1.1 s it has happened.
    f.game.Seconds(0.9);
    EXPECT_EQ(surface->material(), nullptr);
    f.game.Seconds(0.2);
    EXPECT_EQ(surface->material(), f.materials.body);
}

} // namespace
} // namespace sg
