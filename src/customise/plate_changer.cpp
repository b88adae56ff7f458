#include "customise/plate_changer.h"

#include "core/text_price.h"
#include "core/wallet.h"
#include "customise/car_custom.h"
#include "platform/engine.h"
#include "platform/text_shaper.h"
#include "platform/widgets.h"

namespace sg {

void PlateChanger::SetPlateUI()
{
    auto* car = FindObjectOfType<CarCustom>();
    if (InputTxt && car) InputTxt->SetTextWithoutNotify(car->CarPlate);
}

void PlateChanger::ChangeText()
{
    auto* price = Shop ? Shop->GetComponent<TextPrice>() : nullptr;
    auto* car = FindObjectOfType<CarCustom>();
    if (!PriceTXT || !car || !InputTxt) return;
    if (PriceTXT->Gem() < PlatePrice) {
        if (price) {
            price->ShowShortage();
            price->PlaySound(0);
        }
    } else {
        PriceTXT->TryCharge(Currency::Gem, PlatePrice);
        const std::string& typed = InputTxt->text();
        // The box shows the stored text in display form; shaping that again would reverse a
        // Persian plate, so an unchanged text is kept as it is.
        TextShaper* shaper = Kits().shaper;
        PlateTxt = typed == car->CarPlate || !shaper ? typed : shaper->Shape(typed);
        car->Plate(PlateTxt);
        if (price) price->PlaySound(2);
    }
    PriceTXT->RefreshData();
}

void PlateChanger::Describe(Describer& d)
{
    SG_FIELD(d, InputTxt);
    SG_FIELD(d, PlateTxt);
    SG_FIELD(d, PlatePrice);
    SG_OP(d, SetPlateUI);
    SG_OP(d, ChangeText);
}

} // namespace sg
