#pragma once
// A panel filled with a native advert: headline, text, call to action and a picture. The advert
// is asked for when the component is created and shown once it has loaded; an error leaves the
// panel as it was.

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class Image;
class Label;
class NativeAd;

class NativeAds : public Component {
    SG_COMPONENT(NativeAds)
public:
    std::string ZoneID;
    GameObject* AdPanel = nullptr;
    Label* HeadLineTxt = nullptr;
    Label* DescriptionTxt = nullptr;
    Label* CallToActionTxt = nullptr;
    /// Receives the advert's picture.
    Image* TImage = nullptr;
    /// A design-time picture FooBar() shows in `myImage`.
    TexturePtr IconTexture2D;
    Image* myImage = nullptr;
    TexturePtr mySprite;
    std::shared_ptr<NativeAd> native;

    void RequestAd();
    /// Puts the loaded advert's texts and picture on the panel; nothing before it has loaded.
    void Show();
    /// Tells the network the player clicked the advert.
    void OnAdClicked();
    /// Shows the whole of IconTexture2D in myImage.
    void FooBar();

    void Awake() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;

private:
    int m_loadedId = 0;
    int m_failedId = 0;
};

} // namespace sg
