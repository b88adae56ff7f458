/*
 * Copies the texture of `MainMat` onto one of the shared materials held by the car's `CarCustom`.
 * `Start` finds the car by tag and schedules `ApplyVinyl`, which tests the target flags in turn
 * and does nothing without a car or a source material. The glass branch also works with the
 * scene's `ColorPreview`, whose saved colour returns when a window vinyl is removed.
 */
#include "customise/body_vinyl.h"

#include "core/keys.h"
#include "customise/car_custom.h"
#include "customise/color_preview.h"
#include "platform/engine.h"
#include "platform/save_store.h"

namespace sg {

void BodyVinyl::Start()
{
    if (GameObject* car = FindWithTag("Car")) CarScript = car->GetComponent<CarCustom>();
    // `ApplyVinyl` is reached by its name here, so a rename must change this string too.
    Invoke("ApplyVinyl", 0.1f);
}

void BodyVinyl::ApplyVinyl()
{
    if (!CarScript || !MainMat) return;
    const TexturePtr picture = MainMat->mainTexture();
    if (Body) {
        // Dirt is drawn through `_2Decal` on the same material, so vinyl and dirt do not replace
        // each other.
        if (CarScript->BodyMat) CarScript->BodyMat->SetTexture("_1Decal", picture);
        return;
    }
    if (Glass) {
        // The windows belong to the paint of the scene's car, the one the panel edits.
        ColorPreview* paint = FindObjectOfType<ColorPreview>();
        if (NullGlass) {
            if (CarScript->GlassMat) CarScript->GlassMat->SetMainTexture(nullptr);
            if (CarScript->GlassMatIn) {
                CarScript->GlassMatIn->SetMainTexture(nullptr);
                CarScript->GlassMatIn->SetMainColor({0, 0, 0, 0.5f});
            }
            if (paint && paint->previewGraphic.size() > ColorPreview::kWindowSlot) {
                Material& window = *paint->previewGraphic[ColorPreview::kWindowSlot];
                const SaveStore& store = Store();
                auto channel = [&](const std::vector<std::string>& keyList) {
                    // A key list too short to have a window slot counts as 0 for that channel.
                    return keyList.size() > ColorPreview::kWindowSlot ? store.GetFloat(keyList[ColorPreview::kWindowSlot]) : 0.0f;
                };
                window.SetMainColor({channel(paint->Red), channel(paint->Green), channel(paint->Blue), 1});
                // The colour is read back so that only its alpha changes: saved channels 0.2, 0.4,
                // 0.6 with a saved alpha of 0.5 end as (0.2, 0.4, 0.6, 0.5).
                Color tint = window.color();
                tint.a = store.GetFloat(keys::CuttOff(window.name));
                window.SetMainColor(tint);
            }
            return;
        }
        if (paint) paint->SetGlassVinyl();
        if (CarScript->GlassMat) CarScript->GlassMat->SetMainTexture(picture);
        if (CarScript->GlassMatIn) CarScript->GlassMatIn->SetMainTexture(picture);
        return;
    }
    if (Dashboard) {
        if (CarScript->DashboardMat) {
            CarScript->DashboardMat->SetMainTexture(picture);
            CarScript->DashboardMat->SetMainColor(MainMat->color());
        }
        return;
    }
    if (Lastic && CarScript->LasticMat) CarScript->LasticMat->SetMainTexture(picture);
}

void BodyVinyl::Describe(Describer& d)
{
    SG_FIELD(d, CarScript);
    SG_FIELD(d, Body);
    SG_FIELD(d, Glass);
    SG_FIELD(d, Dashboard);
    SG_FIELD(d, Lastic);
    SG_FIELD(d, NullGlass);
    SG_OP(d, ApplyVinyl);
}

} // namespace sg
