/*
 * Checks where a fitted vinyl part puts its picture and colour, and what a later part finds in the
 * save store. FitVinyl creates a part in the running scene, sets its fields and flags, then runs
 * the game for 0.2 s. The tests read the outcome from the car's shared materials and the store.
 * Both fittings of a window case use one fixture, so the second starts from what the first stored.
 */
#include "customise/body_vinyl.h"

#include <gtest/gtest.h>

#include <memory>

#include "customise/appearance_fixture.h"

namespace sg {
namespace {

using test::AppearanceFixture;

/// Spawns a vinyl part with the given flags into the running scene and lets it apply.
BodyVinyl& FitVinyl(AppearanceFixture& f, const TexturePtr& picture, void (*flags)(BodyVinyl&))
{
    auto* vinyl = f.game.engine.ActiveScene()->CreateObject("VinylPart")->AddComponent<BodyVinyl>();
    vinyl->MainMat = std::make_shared<Material>("Vinyl");
    vinyl->MainMat->SetMainTexture(picture);
    vinyl->MainMat->SetMainColor({0.3f, 0.6f, 0.9f, 1});
    // The flags are set before the game runs on, because the part chooses its target while those
    // 0.2 s pass.
    flags(*vinyl);
    f.game.Seconds(0.2);
    return *vinyl;
}

TEST(BodyVinyl, AWindowVinylStoresOpacity09AndTheRemoverShowsTheStoredTint)
{
    struct Case {
        const char* name;
        float opacityChosenInBetween; // negative: the player leaves it
        float shownAfterRemoval;
    };
    for (const Case& c : {Case{"Untouched", -1, 0.9f}, Case{"ChangedByPlayer", 0.3f, 0.3f}}) {
        SCOPED_TRACE(c.name);
        AppearanceFixture f;
        f.Spawn(test::kGarageScene, 30);
        auto picture = std::make_shared<Texture>("Stripes", 4, 4);
        FitVinyl(f, picture, [](BodyVinyl& v) { v.Glass = true; });
        EXPECT_FLOAT_EQ(f.game.store().GetFloat("Car_Test_GlassCuttOff"), 0.9f);
        EXPECT_EQ(f.materials.glass->color(), (Color{1, 1, 1, 0.9f}));
        EXPECT_EQ(f.materials.glassIn->color(), (Color{1, 1, 1, 0.7f}));
        EXPECT_EQ(f.materials.glass->mainTexture(), picture);
        EXPECT_EQ(f.materials.glassIn->mainTexture(), picture);

        // Setting the opacity through slot 2 replaces the 0.9 stored by the vinyl, so the remover
        // then shows 0.3. A negative value skips this step and 0.9 survives.
        if (c.opacityChosenInBetween >= 0) {
            f.paint->SetMaterialNum(2);
            f.paint->SetMaterialTransparent(c.opacityChosenInBetween);
        }
        FitVinyl(f, nullptr, [](BodyVinyl& v) {
            v.Glass = true;
            v.NullGlass = true;
        });
        EXPECT_EQ(f.materials.glass->mainTexture(), nullptr);
        EXPECT_EQ(f.materials.glassIn->mainTexture(), nullptr);
        EXPECT_EQ(f.materials.glassIn->color(), (Color{0, 0, 0, 0.5f}));
        EXPECT_EQ(f.materials.glass->color(), (Color{0, 0, 0, c.shownAfterRemoval})); // the stored tint is black
    }
}

// With Body and Lastic both set, the picture lands in the body's decal and the tyre stays bare.
// The dashboard vinyl brings its material's colour along with the picture.
TEST(BodyVinyl, TheFirstSetFlagChoosesWhereTheVinylGoes)
{
    AppearanceFixture f;
    f.Spawn(test::kWorldScene, 30);
    auto picture = std::make_shared<Texture>("Flames", 4, 4);
    FitVinyl(f, picture, [](BodyVinyl& v) {
        v.Body = true;
        v.Lastic = true;
    });
    EXPECT_EQ(f.materials.body->GetTexture("_1Decal"), picture);
    EXPECT_EQ(f.materials.tyre->mainTexture(), nullptr);

    FitVinyl(f, picture, [](BodyVinyl& v) { v.Dashboard = true; });
    EXPECT_EQ(f.materials.dashboard->mainTexture(), picture);
    EXPECT_EQ(f.materials.dashboard->color(), (Color{0.3f, 0.6f, 0.9f, 1}));
}

} // namespace
} // namespace sg
