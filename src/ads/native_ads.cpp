/*
 * Requests a native advert for ZoneID and fills the panel once it has loaded. RequestAd creates
 * the advert and hooks up both outcomes; the loaded handler activates the panel and calls Show.
 * Show, OnAdClicked and OnDestroy share the native pointer and do nothing while it is null. FooBar
 * stands apart and uses only the design-time picture.
 */
#include "ads/native_ads.h"

#include "platform/services.h"
#include "platform/game_object.h"
#include "platform/kits/ad_network.h"
#include "platform/log.h"
#include "platform/text_shaper.h"
#include "platform/widgets.h"

namespace sg {
namespace {

TexturePtr ToTexture(const Picture& picture)
{
    auto texture = std::make_shared<Texture>("NativeAdPicture", picture.width, picture.height);
    texture->rgba = picture.rgba;
    return texture;
}

} // namespace

void NativeAds::Awake() { RequestAd(); }

void NativeAds::RequestAd()
{
    AdNetwork* ads = Kits().ads;
    if (!ads) return;
    native = ads->CreateNativeAd(ZoneID);
    if (!native) return;
    m_loadedId = native->Loaded().Subscribe([this] {
        LogInfo("ads", "Native ad headline: " + native->Headline());
        if (AdPanel) AdPanel->SetActive(true);
        Show();
    });
    m_failedId = native->Failed().Subscribe([](const std::string& reason) { LogInfo("ads", "Error " + reason); });
    // Loading starts after both subscriptions, so an answer arriving during the call still reaches
    // a handler.
    native->Load();
}

void NativeAds::Show()
{
    if (!native || !native->IsLoaded()) return;
    TextShaper* shaper = Kits().shaper;
    auto put = [shaper](Label* label, const std::string& text) {
        // An unassigned label is skipped, and without a shaper the text is set as it came.
        if (label) label->SetText(shaper ? shaper->Shape(text) : text);
    };
    put(HeadLineTxt, native->Headline());
    put(CallToActionTxt, native->CallToAction());
    put(DescriptionTxt, native->Description());
    if (!TImage) return;
    std::shared_ptr<const Picture> picture = native->MainImage();
    // The icon stands in for a missing main image; with neither, the sprite stays as it was.
    if (!picture) picture = native->Icon();
    if (picture) TImage->sprite = ToTexture(*picture);
}

void NativeAds::OnAdClicked()
{
    if (native) native->RecordClick();
}

void NativeAds::FooBar()
{
    if (!IconTexture2D) return;
    mySprite = IconTexture2D;
    if (myImage) myImage->sprite = mySprite;
}

void NativeAds::OnDestroy()
{
    if (!native) return;
    native->Loaded().Unsubscribe(m_loadedId);
    native->Failed().Unsubscribe(m_failedId);
}

void NativeAds::Describe(Describer& d)
{
    SG_FIELD(d, ZoneID);
    SG_FIELD(d, AdPanel);
    SG_FIELD(d, HeadLineTxt);
    SG_FIELD(d, DescriptionTxt);
    SG_FIELD(d, CallToActionTxt);
    SG_FIELD(d, TImage);
    SG_FIELD(d, myImage);
    SG_OP(d, RequestAd);
    SG_OP(d, Show);
    SG_OP(d, OnAdClicked);
    SG_OP(d, FooBar);
}

} // namespace sg
