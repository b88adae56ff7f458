#pragma once
// The plate-text panel: shows the car's plate text and sells a new one for gems.

#include <string>

#include "platform/component.h"

namespace sg {

class CustomizePanel;
class InputField;
class Wallet;

class PlateChanger : public Component {
    SG_COMPONENT(PlateChanger)
public:
    CustomizePanel* customizePanel = nullptr;
    InputField* InputTxt = nullptr;
    /// The text bought last, in display form.
    std::string PlateTxt;
    /// Price of a new plate text, gems.
    int PlatePrice = 2;
    /// The object with the price display and the wallet ("PriceShow").
    GameObject* Shop = nullptr;
    Wallet* PriceTXT = nullptr;

    void SetPlateUI();
    void ChangeText();
    void Describe(Describer& d) override;
};

} // namespace sg
