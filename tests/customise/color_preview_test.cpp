/*
 * Checks the paint shop's path from a button or a picked colour to a material slot, to the store,
 * and back at the next spawn. SetMaterialNum chooses the slot that later calls and picks act on,
 * so it has to come first. The materials outlive a spawn within one fixture, which is why some
 * tests spoil a value before spawning again to prove it was reloaded. Keys begin with the car's
 * name, which keeps two cars apart.
 */
#include "customise/color_preview.h"

#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/fake_color_picker.h"
#include "customise/appearance_fixture.h"
#include "customise/color_picker_host.h"

namespace sg {
namespace {

using test::AppearanceFixture;

TEST(ColorPreview, ABrandNewCarLoadsTheFirstStartPaint)
{
    struct Case {
        int slot;
        Color color;
    };
    // A single spawn with an empty store serves all seven slots, as the loop only reads them.
    AppearanceFixture f;
    f.Spawn(test::kGarageScene, 30);
    for (const Case& c : {Case{4, {0.9f, 0.9f, 0.9f, 1}}, Case{1, {0.2f, 0.2f, 0.2f, 1}}, Case{3, {0.9f, 0, 0, 1}},
                          Case{5, {0.5f, 0, 0, 1}}, Case{2, {0, 0, 0, 0.4f}}, Case{6, {0, 0, 0, 0.2f}}, Case{7, {0, 0, 0, 0.2f}}}) {
        SCOPED_TRACE(c.slot);
        const Color got = f.Slot(c.slot).color();
        EXPECT_NEAR(got.r, c.color.r, 1e-6f);
        EXPECT_NEAR(got.g, c.color.g, 1e-6f);
        EXPECT_NEAR(got.b, c.color.b, 1e-6f);
        EXPECT_NEAR(got.a, c.color.a, 1e-6f);
    }
    for (int slot : {1, 4}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(f.Slot(slot).GetFloat("_FresnelScale"), 0);
        EXPECT_EQ(f.Slot(slot).GetFloat("_ReflectionIntensity"), 0);
        EXPECT_EQ(AppearanceFixture::Picture(f.Slot(slot), "_MatcapTexture"), "Matcap0");
    }
    EXPECT_EQ(f.Slot(6).GetFloat("_Metallic"), 0.6f);
    // These two keys mark the first-start setup as done; a later spawn that finds them does not
    // store the defaults again.
    EXPECT_EQ(f.game.store().GetInt("Car_Test_Interior"), 1);
    EXPECT_EQ(f.game.store().GetInt("Car_Test_BackLight"), 1);
}

// Car_Test_Interior is present, so no defaults are written: red comes from the store as 0.3, green
// has no key and reads 0 instead of the default 0.9, and the glass opacity key stays absent.
TEST(ColorPreview, StoredDefaultsAreNotStoredAgain)
{
    AppearanceFixture f;
    f.game.store().SetInt("Car_Test_Interior", 1);
    f.game.store().SetFloat("Car_Test_BodyRed", 0.3f);
    f.Spawn(test::kWorldScene, 30);
    EXPECT_FLOAT_EQ(f.Slot(4).color().r, 0.3f);
    EXPECT_FLOAT_EQ(f.Slot(4).color().g, 0);
    EXPECT_FALSE(f.game.store().HasKey("Car_Test_GlassCuttOff"));
    // The glass marker is its own: the metallic setting still happens once.
    EXPECT_EQ(f.game.store().GetInt("Car_Test_BackLight"), 1);
    EXPECT_EQ(f.Slot(7).GetFloat("_Metallic"), 0.6f);
}

// BodyColors chooses which of the two colours is edited and leaves two-colour paint on, even when
// pressed alone. Body2Colors is the switch: 1 turns it on and goes to the second colour, 0 turns
// it off and goes back to the main one.
TEST(ColorPreview, OnlyTheOneOrTwoColourSwitchTurnsTwoColourPaintOff)
{
    enum Button { Main, Second, SwitchOne, SwitchTwo };
    struct Case {
        const char* name;
        std::vector<Button> presses;
        int hasFresnel;
        bool editsSecond;
    };
    const Case cases[] = {
        {"SecondThenMain", {Second, Main}, 1, false},
        {"MainAlone", {Main}, 1, false},
        {"SwitchToTwo", {SwitchTwo}, 1, true},
        {"SecondThenSwitchToOne", {Second, SwitchOne}, 0, false},
        {"SwitchToOneThenMain", {SwitchOne, Main}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppearanceFixture f;
        f.Spawn(test::kGarageScene, 30);
        f.paint->SetMaterialNum(4);
        for (Button b : c.presses) {
            if (b == Main || b == Second) f.paint->BodyColors(b == Second ? 1 : 0);
            else f.paint->Body2Colors(b == SwitchTwo ? 1 : 0);
        }
        EXPECT_EQ(f.game.store().GetInt("Car_Test_BodyHasFresnel"), c.hasFresnel);
        EXPECT_EQ(f.Slot(4).GetFloat("_FresnelScale"), c.hasFresnel ? 1.0f : 0.0f);
        EXPECT_EQ(f.Slot(4).GetFloat("_FresnelPaintExponent"), c.hasFresnel ? 0.4f : 0.0f);
        // ColorOne is true while the second colour is being edited, so SwitchTwo gives true and
        // every sequence ending in Main or SwitchOne gives false.
        EXPECT_EQ(f.paint->ColorOne, c.editsSecond);
    }
}

TEST(ColorPreview, PickedColoursPaintTheEditedSlotAndComeBackAtTheNextSpawn)
{
    // The picker is declared before the fixture, so it is still alive when the paint component in
    // the scene is destroyed.
    FakeColorPicker picker;
    AppearanceFixture f;
    // The host is added through the fixture's parts hook so that it is in each spawned scene,
    // where the paint component finds the picker by itself.
    f.parts = [&picker](Scene& scene) { scene.CreateObject("ColorPicker")->AddComponent<ColorPickerHost>()->picker = &picker; };
    f.Spawn(test::kGarageScene, 30);
    ASSERT_EQ(f.paint->colorPicker, &picker);

    f.paint->SetMaterialNum(4);
    f.paint->BodyColors(1);
    picker.Pick({0.1f, 0.2f, 0.3f, 1});
    f.paint->BodyColors(0);
    picker.Pick({0.7f, 0.6f, 0.5f, 1});
    f.paint->SetMaterialNum(2);
    picker.Pick({0.2f, 0.4f, 0.6f, 0.8f}); // a glass tint takes the picked alpha for now
    EXPECT_FLOAT_EQ(f.Slot(2).color().a, 0.8f);

    // Overwriting the second colour makes the check after the spawn meaningful: the material is
    // the same object and would otherwise still hold the picked value.
    f.Slot(4).SetColor("_SecondaryPaint", Color::Black());
    f.Spawn(test::kGarageScene, 30);
    EXPECT_EQ(f.Slot(4).color(), (Color{0.7f, 0.6f, 0.5f, 1}));
    EXPECT_EQ(f.Slot(4).GetColor("_SecondaryPaint"), (Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(f.Slot(4).GetFloat("_FresnelScale"), 1);
    // The colour parts of the pick were stored but its alpha of 0.8 was not, so the first-start
    // opacity of 0.4 returns.
    EXPECT_EQ(f.Slot(2).color(), (Color{0.2f, 0.4f, 0.6f, 0.4f})); // the stored opacity is back
    EXPECT_EQ(picker.ColorChanged().HandlerCount(), 1u);            // the old car let go of the picker
}

TEST(ColorPreview, PaintingCarBLeavesCarAUntouched)
{
    FakeColorPicker picker;
    AppearanceFixture f("Car_A");
    f.game.engine.services.colorPicker = &picker;
    f.Spawn(test::kWorldScene, 30);
    f.paint->SetMaterialNum(4);
    picker.Pick({0.1f, 0.5f, 0.9f, 1});
    // The fixture's materials are replaced for car B below, so car A's body material is kept here
    // to check it after the second pick.
    const MaterialPtr bodyA = f.materials.body;

    f.spec.name = "Car_B";
    f.materials = MakeCarMaterials(f.spec);
    f.Spawn(test::kWorldScene, 30);
    f.paint->SetMaterialNum(4);
    // If car A's component still listened to the picker, this pick would reach it too and change
    // its keys and material.
    picker.Pick({0.8f, 0.1f, 0.1f, 1});

    SaveStore& store = f.game.store();
    EXPECT_FLOAT_EQ(store.GetFloat("Car_A_BodyRed"), 0.1f);
    EXPECT_FLOAT_EQ(store.GetFloat("Car_A_BodyGreen"), 0.5f);
    EXPECT_FLOAT_EQ(store.GetFloat("Car_A_BodyBlue"), 0.9f);
    EXPECT_EQ(bodyA->color(), (Color{0.1f, 0.5f, 0.9f, 1}));
    EXPECT_FLOAT_EQ(store.GetFloat("Car_B_BodyRed"), 0.8f);
}

// Slot 1 gets a matcap and a reflection, slot 6 an opacity. After a new spawn slot 4 still has
// Matcap0, so the values did not leak from one slot to another.
TEST(ColorPreview, MatcapReflectionAndOpacityAreStoredPerSlot)
{
    AppearanceFixture f;
    f.Spawn(test::kGarageScene, 30);
    f.paint->SetMaterialNum(1);
    f.paint->ChangeMaterialReflect(3);
    f.paint->SetMaterialReflect(0.75f);
    f.paint->SetMaterialNum(6);
    f.paint->SetMaterialTransparent(0.35f);
    f.Spawn(test::kGarageScene, 30);
    EXPECT_EQ(AppearanceFixture::Picture(f.Slot(1), "_MatcapTexture"), "Matcap3");
    EXPECT_EQ(AppearanceFixture::Picture(f.Slot(4), "_MatcapTexture"), "Matcap0");
    EXPECT_FLOAT_EQ(f.Slot(1).GetFloat("_ReflectionIntensity"), 0.75f);
    EXPECT_FLOAT_EQ(f.Slot(6).color().a, 0.35f);
}

} // namespace
} // namespace sg
