/*
 * Gives the car its underglow picture, or switches the glow off when NoUnderLight is set. Start
 * finds the car, Check decides 0.3 s later, and ChangeMat applies the picture another 0.1 s after
 * that.
 */
#include "customise/under_light.h"

#include "customise/car_custom.h"
#include "customise/color_preview.h"
#include "platform/engine.h"

namespace sg {

CarCustom* UnderLight::Car() const { return static_cast<CarCustom*>(CarScript.get()); }

void UnderLight::Start()
{
    GameObject* root = gameObject().Root();
    // The root is preferred when it carries a CarCustom, so an accessory on one car does not pick
    // up another tagged "Car".
    GameObject* car = root && root->GetComponent<CarCustom>() ? root : FindWithTag("Car");
    CarScript = car ? car->GetComponent<CarCustom>() : nullptr;
    Invoke("Check", 0.3f);
}

void UnderLight::Check()
{
    CarCustom* car = Car();
    if (!car) return;
    if (NoUnderLight) {
        if (car->UnderLight) car->UnderLight->SetActive(false);
        return;
    }
    Invoke("ChangeMat", 0.1f);
}

void UnderLight::ChangeMat()
{
    CarCustom* car = Car();
    if (!car) return;
    auto* paint = car->GetComponent<ColorPreview>();
    // The slot may be absent or empty; the texture is then skipped, but the light below is still
    // switched on.
    if (paint && int(paint->previewGraphic.size()) > ColorPreview::kUnderglowSlot && paint->previewGraphic[ColorPreview::kUnderglowSlot])
        paint->previewGraphic[ColorPreview::kUnderglowSlot]->SetMainTexture(UnderLightPic);
    if (car->UnderLight) car->UnderLight->SetActive(true);
}

void UnderLight::Describe(Describer& d)
{
    SG_FIELD(d, NoUnderLight);
    SG_OP(d, Check);
    SG_OP(d, ChangeMat);
}

} // namespace sg
