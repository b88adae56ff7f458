// The hub's online panels: the update notice, the social buttons, the gift-code panel, the news
// panel with its item template, list, badge, date and weekday, and the news submission form. They
// talk to the game web service at the configured base address ("serviceUrl" of config.json, or
// the run's override).

#include <memory>
#include <optional>
#include <string>

#include "core/wallet.h"
#include "online/get_data.h"
#include "online/news.h"
#include "online/news_item.h"
#include "online/reward_social.h"
#include "online/submit_news.h"
#include "online/system_message.h"
#include "online/web_service.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "scenes/car_roster.h"
#include "scenes/config.h"
#include "scenes/scenes.h"
#include "scenes/ui_builders.h"
#include "settings/english_mode.h"
#include "settings/setting.h"

namespace sg {
namespace {

/// The version number of this build; the service's version.php names the newest.
constexpr int kBuildVersion = 1;

// The name is used twice: as the key under which BuildNewsItem is registered as a prefab, and as
// the name of the hidden template object in the news panel.
constexpr const char* kNewsItemPrefab = "NewsItem";
// The row is as wide as the news list (800), and its parts must stay inside the 130 height: the
// text ends at 44 + 76 = 120, the button at 70 + 48 = 118.
constexpr UiRect kNewsRow{0, 0, 800, 130};
constexpr Color kBadgeRed{0.85f, 0.1f, 0.1f, 1};

/// The base address: the run's override when one is registered, else config.json's setting.
std::string ServiceAddress(const Resources& resources)
{
    // Only the presence of the override counts: once one is registered, config.json's setting is
    // not read at all, whatever text the override holds.
    if (std::optional<std::string> overridden = resources.LoadText(service::kServiceUrlOverride))
        return HttpsOrigin(*overridden);
    std::string configured = ConfigText(resources, service::kServiceUrlSetting);
    // A missing setting stays an empty address instead of going through HttpsOrigin, so the
    // components below are then given an empty string.
    return configured.empty() ? std::string() : HttpsOrigin(configured);
}

// A flat colour needs no more than 4 x 4 pixels, whatever size it is shown at.
TexturePtr Plain(std::string name, Color color)
{
    auto picture = std::make_shared<Texture>(std::move(name), 4, 4);
    picture->Fill(color);
    return picture;
}

/// A full-screen overlay with a centred box; returns the box. The overlay starts hidden.
GameObject* Overlay(Scene& scene, std::string name, GameObject* canvas, UiRect box, GameObject*& overlay)
{
    // The caller gets both objects: the overlay through the reference, to show and hide it, and
    // the box as the result, to fill it. The name is copied here, not moved, because the box's
    // name is made from it two lines on: "NewsPanel" gives "NewsPanelBox".
    overlay = ui::Panel(scene, name, canvas, ui::kFullScreen, ui::kBackdrop);
    overlay->SetActive(false);
    return ui::Panel(scene, name + "Box", overlay, box);
}

// The button sits in the box but hides the whole overlay, backdrop included. The handler keeps a
// plain pointer, so the overlay has to live as long as the button; here the button is a descendant
// of it.
void CloseButton(Scene& scene, std::string name, GameObject* box, UiRect rect, GameObject* overlay,
                 std::string caption = "Close")
{
    Button* close = ui::MakeButton(scene, std::move(name), box, rect, std::move(caption));
    close->OnClick([overlay] { overlay->SetActive(false); });
    close->cancel = true;
}

// The counterpart of CloseButton. It belongs to the menu, outside the overlay, because a button
// inside a hidden overlay could not be pressed to show it.
void OpenButton(Scene& scene, GameObject* parent, std::string name, UiRect rect, std::string caption, GameObject* overlay)
{
    ui::MakeButton(scene, std::move(name), parent, rect, std::move(caption))->OnClick([overlay] { overlay->SetActive(true); });
}

InputField* Input(Scene& scene, std::string name, GameObject* parent, UiRect rect, std::string placeholder)
{
    auto* field = scene.CreateObject(std::move(name), parent)->AddComponent<InputField>();
    field->rect = rect;
    field->placeholder = std::move(placeholder);
    return field;
}

/// One news item: the template in the scene and every copy the news panel spawns.
void BuildNewsItem(GameObject& root)
{
    // Everything is reached from the root, the scene included, because the prefab registration
    // hands this builder nothing but the new object. The template goes through the same code, so
    // both have the same parts.
    Scene& scene = root.GetScene();
    auto* item = root.AddComponent<NewsItem>();
    item->_background = root.AddComponent<Image>();
    item->_background->rect = kNewsRow;
    item->_readBackground = Plain("NewsRead", {0.16f, 0.18f, 0.24f, 1});
    item->_unReadBackground = Plain("NewsUnread", {0.22f, 0.3f, 0.45f, 1});
    // An item starts with the unread look; both pictures are kept on the item so that it can swap
    // them.
    item->_background->sprite = item->_unReadBackground;
    item->_icon = ui::Icon(scene, "Icon", &root, {16, 17, 96, 96}, nullptr);
    item->_title = ui::Text(scene, "Title", &root, {128, 8, 520, 34}, "", 26, Label::Align::Start);
    item->_content = ui::Text(scene, "Content", &root, {128, 44, 520, 76}, "", 20, Label::Align::Start);
    item->_date = ui::Text(scene, "Date", &root, {656, 8, 132, 30}, "", 18, Label::Align::Right);
    Button* open = ui::MakeButton(scene, "OpenBtn", &root, {656, 70, 132, 48}, "", ui::kAccent);
    open->OnClick(*item, "openLink");
    // The button's own caption is left empty and this label covers its full 132 x 48, so the item
    // can write the caption through _buttonTitle.
    item->_buttonTitle = ui::Text(scene, "ButtonTitle", &open->gameObject(), {0, 0, 132, 48}, "", 20);
}

// No button opens this panel: it starts hidden, and the pointer given to the message component is
// the one handle for showing it.
void BuildUpdatePanel(Scene& scene, GameObject* canvas, SystemMessage& message)
{
    GameObject* overlay = nullptr;
    GameObject* box = Overlay(scene, "UpdatePanel", canvas, {340, 200, 600, 320}, overlay);
    ui::Text(scene, "Title", box, {30, 30, 540, 50}, "A new version is out", 34);
    ui::Text(scene, "Message", box, {30, 100, 540, 100},
             "Update Street Garage from your app store to get the newest cars and fixes.", 22, Label::Align::Start);
    CloseButton(scene, "UpdateLaterBtn", box, {200, 220, 200, 64}, overlay, "Later");
    message._updatePnl = overlay;
}

// The box holds three layers: the input form, then a loading panel and a details panel that each
// cover its full 600 x 380. While either is shown, the form beneath is hidden, so both start
// inactive.
void BuildGiftCodePanel(Scene& scene, GameObject* canvas, GameObject* menu, GetData& gift)
{
    GameObject* overlay = nullptr;
    GameObject* box = Overlay(scene, "GiftCodePanel", canvas, {340, 170, 600, 380}, overlay);
    ui::Text(scene, "Title", box, {30, 24, 540, 50}, "Gift code", 34);
    gift.gcInput = Input(scene, "GiftCodeInput", box, {60, 110, 480, 64}, "Type your gift code");
    // Handlers bound this way are found by the method's name as text, so renaming the method means
    // changing the string as well.
    ui::MakeButton(scene, "RedeemBtn", box, {60, 210, 230, 70}, "Redeem", ui::kAccent)->OnClick(gift, "CheckGC");
    CloseButton(scene, "GiftCodeCloseBtn", box, {310, 210, 230, 70}, overlay);

    gift._loadingPnl = ui::Panel(scene, "GiftCodeLoading", box, {0, 0, 600, 380}, ui::kPanel);
    ui::Text(scene, "Message", gift._loadingPnl, {30, 160, 540, 60}, "...", 34);
    gift._loadingPnl->SetActive(false);

    gift.DetailsPnl = ui::Panel(scene, "GiftCodeDetails", box, {0, 0, 600, 380}, ui::kPanel);
    gift.headerTxt = ui::Text(scene, "Header", gift.DetailsPnl, {30, 50, 540, 60}, "", 30);
    gift.dialogTxt = ui::Text(scene, "Dialog", gift.DetailsPnl, {30, 130, 540, 100}, "", 24, Label::Align::Start);
    // A local copy of the pointer, so the handler captures the panel itself and not the reference
    // to the component.
    GameObject* details = gift.DetailsPnl;
    Button* ok = ui::MakeButton(scene, "OkBtn", details, {200, 270, 200, 70}, "OK");
    // OK hides the details layer alone, which brings the form back with the overlay still open for
    // another code.
    ok->OnClick([details] { details->SetActive(false); });
    ok->cancel = true;
    gift.DetailsPnl->SetActive(false);

    // The menu's rows are set by hand: news at 0, gift codes at 80, the news form at 160, the
    // social buttons at 260 and 340. The last ends at 404, inside the menu's height of 420.
    OpenButton(scene, menu, "GiftCodeBtn", {0, 80, 150, 64}, "Gift code", overlay);
}

void BuildNewsPanel(Scene& scene, GameObject* canvas, GameObject* menu, News& news)
{
    // The template below is an object in this scene, while the registration is with the engine's
    // resources, under the same name.
    scene.GetEngine().resources.RegisterPrefab(kNewsItemPrefab, BuildNewsItem);

    GameObject* overlay = nullptr;
    GameObject* box = Overlay(scene, "NewsPanel", canvas, {220, 90, 840, 600}, overlay);
    ui::Text(scene, "Title", box, {20, 16, 300, 50}, "News", 34, Label::Align::Left);
    // Holds index 0 for the badge, whose label can't be made before its panel exists. The panel's
    // own count then lands at index 1, and the badge's label replaces the null at the end of this
    // function.
    news._notifNumTxt.push_back(nullptr); // the badge's label, below
    news._notifNumTxt.push_back(ui::Text(scene, "Count", box, {330, 16, 80, 50}, "0", 28));
    news._date = ui::Text(scene, "Date", box, {420, 16, 200, 50}, "", 26, Label::Align::Right);
    news._day = ui::Text(scene, "Day", box, {630, 16, 190, 50}, "", 26, Label::Align::Right);
    // The list scrolls: any number of items fits, and none runs over the Close button.
    GameObject* list = scene.CreateObject("NewsContent", box);
    // With 130-high rows, the 430-high view shows three whole items (390) and the start of a
    // fourth, before any spacing. It ends at 80 + 430 = 510, above the Close button at 524.
    list->AddComponent<ScrollView>()->rect = {20, 80, 800, 430};
    news._newsContetnt = list;
    // The template stays hidden; the panel shows copies of it.
    GameObject* templateItem = scene.CreateObject(kNewsItemPrefab, box);
    BuildNewsItem(*templateItem);
    templateItem->SetActive(false);
    news._newsItem = templateItem;
    CloseButton(scene, "NewsCloseBtn", box, {320, 524, 200, 60}, overlay);

    OpenButton(scene, menu, "NewsBtn", {0, 0, 150, 64}, "News", overlay);
    // Made after the News button so that it lies over its corner: 122 + 36 = 158 reaches 8 past
    // the button's right edge, and -8 puts it as far above the top.
    news._notifObj = ui::Panel(scene, "NewsBadge", menu, {122, -8, 36, 36}, kBadgeRed);
    news._notifNumTxt[0] = ui::Text(scene, "BadgeCount", news._notifObj, {0, 0, 36, 36}, "0", 20);
    news._notifObj->SetActive(false);
}

// The form component gets a pointer to each input, and Send calls its Submit method, which takes
// no arguments here; the texts are therefore read from these fields.
void BuildSubmitNewsForm(Scene& scene, GameObject* canvas, GameObject* menu, SubmitNews& form)
{
    GameObject* overlay = nullptr;
    GameObject* box = Overlay(scene, "SubmitNewsPanel", canvas, {290, 100, 700, 540}, overlay);
    ui::Text(scene, "Title", box, {30, 16, 640, 50}, "Send news", 34);
    form._icon = ui::Icon(scene, "Icon", box, {30, 86, 96, 96}, ui::DiscPicture("NewsIcon", 64, ui::kAccent));
    form._title = Input(scene, "TitleInput", box, {150, 86, 520, 52}, "Title");
    form._name = Input(scene, "NameInput", box, {150, 148, 520, 52}, "Your name");
    form._description = Input(scene, "DescriptionInput", box, {30, 210, 640, 100}, "Text");
    form._link = Input(scene, "LinkInput", box, {30, 320, 640, 52}, "Link (https://...)");
    form._btnTitle = Input(scene, "ButtonTitleInput", box, {30, 382, 640, 52}, "Button caption");
    ui::MakeButton(scene, "SendBtn", box, {120, 456, 220, 64}, "Send", ui::kAccent)->OnClick(form, "Submit");
    CloseButton(scene, "SubmitNewsCloseBtn", box, {360, 456, 220, 64}, overlay);

    OpenButton(scene, menu, "SubmitNewsBtn", {0, 160, 150, 64}, "Send news", overlay);
}

// These buttons open no panel of the hub; each click goes straight to the social component.
void BuildSocialButtons(Scene& scene, GameObject* menu, RewardSocial& social)
{
    ui::MakeButton(scene, "TelBtn", menu, {0, 260, 150, 64}, "Our channel")->OnClick(social, "Btn_Tel");
    ui::MakeButton(scene, "InstaBtn", menu, {0, 340, 150, 64}, "Our page")->OnClick(social, "Btn_insta");
}

} // namespace

// Components are created and configured first, because the panel builders write their widgets into
// them. The wallet must already be in the scene, which holds because the hub builds its
// "PriceShow" object before calling this.
void BuildHubOnline(Scene& scene, GameObject* canvas)
{
    Engine& engine = scene.GetEngine();
    // Until the language table takes this over at every scene start, the hub works it out here.
    UpdateEnglishMode(engine.Store(), engine.services.device);
    // Worked out once, so all five components talk to the same address.
    const std::string address = ServiceAddress(engine.resources);

    // The components live on an object outside the canvas, so hiding the menu or a panel leaves
    // them active.
    GameObject* online = scene.CreateObject("Online");
    // The hub scene looks this object up by its name to hide it during customising and
    // screenshots, so the name must stay the same there and here.
    GameObject* menu = ui::Panel(scene, "OnlineMenu", canvas, {1110, 100, 150, 420}, Color::Clear());

    auto* message = online->AddComponent<SystemMessage>();
    message->SetServiceUrl(address);
    message->_version = kBuildVersion;

    auto* social = online->AddComponent<RewardSocial>();
    social->SetServiceUrl(address);
    social->clickSound = ui::Sound("Click", 0.2f);
    BuildSocialButtons(scene, menu, *social);

    // Gift codes and news identifiers become keys of their own; they must never name one of ours.
    const std::vector<CarSpec> roster = LoadRoster(engine.resources);
    // The reserved keys are the roster's names, each car's item name and the quality setting's
    // key. Gift codes and news share one read-only set, so both refuse the same names.
    std::vector<std::string> itemNames;
    for (const CarSpec& car : roster) itemNames.push_back(car.ItemName);
    auto ownKeys = std::make_shared<const keys::OwnKeys>(RosterNames(roster), std::move(itemNames),
                                                         std::vector<std::string>{std::string(Setting::kQualityKey)});

    auto* gift = online->AddComponent<GetData>();
    gift->SetServiceUrl(address);
    gift->SetOwnKeys(ownKeys);
    // Without a wallet the pointer stays null; the error is logged and the rest of the panels are
    // still built.
    gift->PriceTXT = scene.FindObjectOfType<Wallet>();
    if (!gift->PriceTXT) LogError("giftcode", "the hub has no wallet for gift codes");

    auto* news = online->AddComponent<News>();
    news->SetServiceUrl(address);
    news->SetOwnKeys(ownKeys);

    auto* form = online->AddComponent<SubmitNews>();
    form->SetServiceUrl(address);

    BuildGiftCodePanel(scene, canvas, menu, *gift);
    BuildNewsPanel(scene, canvas, menu, *news);
    BuildSubmitNewsForm(scene, canvas, menu, *form);
    // Last, so the notice lies over the other panels.
    BuildUpdatePanel(scene, canvas, *message);
}

} // namespace sg
