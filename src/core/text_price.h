#pragma once
// The garage's price display: a price with its currency icon, and the sound of a purchase's
// outcome. It sits with the wallet on the object tagged "PriceShow".

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class Label;
class Image;

class TextPrice : public Component {
    SG_COMPONENT(TextPrice)
public:
    /// Outcomes for PlaySound.
    static constexpr int kRefused = 0;
    static constexpr int kPaidWithMoney = 1;
    static constexpr int kPaidWithGems = 2;

    /// The price as decimal text.
    Label* Price = nullptr;
    /// The currency icon next to the price.
    Image* PriceType = nullptr;
    /// Gem icon and money icon.
    TexturePtr GemPic;
    TexturePtr Dolar;
    /// The box that holds price and icon.
    GameObject* PriceBox = nullptr;
    /// Plays the outcome sounds.
    AudioSource* Player = nullptr;
    /// Paid with money, paid with gems, refused.
    AudioClipPtr BuySound;
    AudioClipPtr BuyGemSound;
    AudioClipPtr FailSound;

    /// Shows `price` with the gem icon when `gem` is set, else the money icon.
    void ShowPrice(int price, bool gem);
    /// Shows or hides the price box.
    void ShowPriceBox(bool flag);
    /// 0: fail sound, 1: buy sound, 2: gem-buy sound, once each; any other outcome plays nothing.
    void PlaySound(int outcome);
    /// Opens the settings menu on its shortage panel.
    void ShowShortage();

    void Describe(Describer& d) override;
};

} // namespace sg
