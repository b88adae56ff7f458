/*
 * Checks that fitting another gauge gives the car that gauge's two faces and switches the
 * dashboard off.
 */
#include "customise/killometr.h"

#include <gtest/gtest.h>

#include <memory>

#include "customise/appearance_fixture.h"

namespace sg {
namespace {

using test::AppearanceFixture;

TEST(Killometr, AFittedGaugeStartsUnlitWithItsOwnFaces)
{
    AppearanceFixture f;
    f.Spawn(test::kWorldScene, 30);
    // The dashboard is lit first, so the unlit state after fitting is the gauge's doing and not
    // just the starting state.
    f.car->DashOn();

    auto off = std::make_shared<Texture>("SportGaugeOff", 4, 4);
    auto on = std::make_shared<Texture>("SportGaugeOn", 4, 4);
    auto* gauge = f.game.engine.ActiveScene()->CreateObject("GaugePart")->AddComponent<Killometr>();
    gauge->KillometrOff = off;
    gauge->KillometrOn = on;
    f.game.Seconds(0.2);
    EXPECT_EQ(f.materials.killometer->mainTexture(), off);
    EXPECT_EQ(AppearanceFixture::Picture(*f.materials.dashboardBtns, "_MainTex"), "DashboardOff");
    EXPECT_EQ(f.materials.lightWire->GetColor("_EmissionColor"), Color::Black());

    // Switching on through the car shows the new face, so the car itself must have taken over the
    // gauge's pictures.
    f.car->DashOn();
    EXPECT_EQ(f.materials.killometer->mainTexture(), on);
}

} // namespace
} // namespace sg
