/*
 * Plays the part of an ad network inside the game, with house adverts in place of real ones. A
 * prepare call queues a request, Advance counts it down and Answer decides with random draws
 * whether it loads, fails or stays silent, then tells the listeners or the native advert. Show
 * uses up one loaded placement and draws an overlay, and Finish removes it and reports how it
 * ended. Time moves only through Advance, which Attach hooks to the engine's frames. Without an
 * engine a showing still runs its time, but nothing is drawn.
 */
#include "backends/headless/dev_ad_network.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/widgets.h"

namespace sg {
namespace {

constexpr Color kBackdrop{0.03f, 0.04f, 0.07f, 0.97f};
constexpr Color kCard{0.12f, 0.14f, 0.2f, 1};
constexpr Color kAccent{0.95f, 0.6f, 0.1f, 1};
// A skipped showing ends this long after it began.
constexpr float kSkipAfter = 1.0f;

// Each byte becomes a fraction of 255, so 0xe8a020 gives about (0.91, 0.63, 0.13). The scale does
// not touch alpha, which stays 1.
Color FromRgb(std::uint32_t rgb, float scale = 1)
{
    return {float((rgb >> 16) & 0xff) / 255.0f * scale, float((rgb >> 8) & 0xff) / 255.0f * scale,
            float(rgb & 0xff) / 255.0f * scale, 1};
}

// Fills rows of four bytes per pixel by multiplying the base colour with a brightness k chosen for
// each pixel.
std::shared_ptr<Picture> MakePicture(int w, int h, std::uint32_t rgb, bool stripes)
{
    auto p = std::make_shared<Picture>();
    p->width = w;
    p->height = h;
    p->rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    const Color base = FromRgb(rgb);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A diagonal band pattern (main image) or a disc on a dark square (icon).
            float k;
            // Bands are 16 pixels wide along x + y: sums of 0 to 15 are darkened to 0.75, 16 to 31
            // keep the full colour, and so on.
            if (stripes) k = ((x + y) / 16) % 2 ? 1.0f : 0.75f;
            else {
                // Pixel centres are mapped to the range -1 to 1. In a 64 pixel icon the corner
                // lies at about (-0.98, -0.98), where the squares add up to 1.94, beyond the 0.8
                // limit of the disc, so it comes out dark.
                const float dx = (float(x) + 0.5f) / float(w) * 2 - 1, dy = (float(y) + 0.5f) / float(h) * 2 - 1;
                k = dx * dx + dy * dy <= 0.8f ? 1.0f : 0.25f;
            }
            std::uint8_t* px = &p->rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            px[0] = std::uint8_t(std::lround(Clamp01(base.r * k) * 255));
            px[1] = std::uint8_t(std::lround(Clamp01(base.g * k) * 255));
            px[2] = std::uint8_t(std::lround(Clamp01(base.b * k) * 255));
            px[3] = 255;
        }
    return p;
}

} // namespace

/// A native advert of the development network: house content once its load is answered.
class DevAdNetwork::Native : public NativeAd, public std::enable_shared_from_this<Native> {
public:
    Native(DevAdNetwork& network, std::string placement) : m_network(&network), m_placement(std::move(placement)) {}
    void Load() override
    {
        // The request holds a weak reference, so waiting for an answer does not keep the advert
        // alive. It works only when a shared_ptr owns this object, as CreateNativeAd arranges;
        // otherwise the reference is empty and the answer is dropped.
        if (m_network) m_network->Prepare(Kind::Native, m_placement, weak_from_this());
    }
    bool IsLoaded() const override { return m_loaded; }
    std::string Headline() const override { return m_ad.headline; }
    std::string Description() const override { return m_ad.description; }
    std::string CallToAction() const override { return m_ad.callToAction; }
    // Null until the advert has loaded. After that each call paints a new picture, so a caller
    // that needs it often should keep the result.
    std::shared_ptr<const Picture> Icon() const override { return m_loaded ? IconOf(m_ad) : nullptr; }
    std::shared_ptr<const Picture> MainImage() const override { return m_loaded ? ImageOf(m_ad) : nullptr; }
    void RecordClick() override { LogInfo("ads", "native advert clicked: " + m_ad.headline); }

    // The content and the flag are set before the event fires, so a handler can read the headline
    // and pictures at once.
    void Deliver(const HouseAd& ad)
    {
        m_ad = ad;
        m_loaded = true;
        Loaded().Fire();
    }
    void Fail(const std::string& reason) { Failed().Fire(reason); }

private:
    DevAdNetwork* m_network;
    std::string m_placement;
    HouseAd m_ad;
    bool m_loaded = false;
};

const std::vector<DevAdNetwork::HouseAd>& DevAdNetwork::HouseAds()
{
    // Native adverts and full-screen showings take turns through this list with one shared
    // counter: entries 0, 1, 2, then 0 again.
    static const std::vector<HouseAd> kAds = {
        {"Gift codes every week", "Follow our channel: every week a gift code pays money and gems.", "Open the news", 0x2f8fd8},
        {"New cars in the shop", "Every update brings new cars to the garage. Come and see.", "Visit the shop", 0xe8a020},
        {"Drift for money", "The longer the slide, the more it pays. Hold the handbrake and steer into it.", "Drive now", 0xd84a3a},
    };
    return kAds;
}

std::shared_ptr<const Picture> DevAdNetwork::IconOf(const HouseAd& ad) { return MakePicture(64, 64, ad.colour, false); }

std::shared_ptr<const Picture> DevAdNetwork::ImageOf(const HouseAd& ad) { return MakePicture(320, 160, ad.colour, true); }

// The order of the limits matters: closeAfter is clamped against advertSeconds, which must already
// be at least 0.5 for the range to be valid. With advertSeconds at 0.1 and closeAfter at 3, both
// end up at 0.5.
DevAdNetwork::DevAdNetwork(DevAdSettings settings, std::uint32_t seed) : m_settings(settings), m_random(seed)
{
    m_settings.fillRate = Clamp01(m_settings.fillRate);
    m_settings.failureRate = Clamp01(m_settings.failureRate);
    m_settings.latency = std::max(0.0f, m_settings.latency);
    m_settings.advertSeconds = std::max(0.5f, m_settings.advertSeconds);
    m_settings.closeAfter = std::clamp(m_settings.closeAfter, 0.0f, m_settings.advertSeconds);
}

DevAdNetwork::~DevAdNetwork() = default;

void DevAdNetwork::Attach(Engine& engine)
{
    m_engine = &engine;
    m_hook = engine.AddFrameHook([this](float dt) { Advance(dt); });
}

bool DevAdNetwork::Showing() const { return m_showing != nullptr; }

// Walks a copy, and looks each listener up in the live list before calling it. One removed during
// the round is skipped, and one added during it waits for the next event.
template <class F> void DevAdNetwork::ForEachListener(F&& fire)
{
    // A handler may remove its listener while it runs.
    std::vector<AdListener*> listeners = m_listeners;
    for (AdListener* l : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end()) fire(*l);
}

void DevAdNetwork::Configure(std::string_view applicationId)
{
    LogInfo("ads", "development ad network for application " + std::string(applicationId));
}

void DevAdNetwork::AddListener(AdListener& listener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), &listener) == m_listeners.end()) m_listeners.push_back(&listener);
}

void DevAdNetwork::RemoveListener(AdListener& listener) { std::erase(m_listeners, &listener); }

void DevAdNetwork::PrepareInterstitial(std::string_view placement) { Prepare(Kind::Interstitial, placement); }

void DevAdNetwork::PrepareRewarded(std::string_view placement) { Prepare(Kind::Rewarded, placement); }

// Nothing is answered inside this call, even with a latency of zero; the earliest answer comes
// from the next Advance. Requests for the same placement are not merged, so each gets its own
// answer.
void DevAdNetwork::Prepare(Kind kind, std::string_view placement, std::weak_ptr<Native> native)
{
    m_requests.push_back({kind, std::string(placement), m_settings.latency, std::move(native)});
}

// Native adverts are not entered in m_loaded and keep their own flag, so this covers interstitial
// and rewarded placements.
bool DevAdNetwork::IsLoaded(std::string_view placement) const
{
    return std::any_of(m_loaded.begin(), m_loaded.end(), [&](const Loaded& l) { return l.placement == placement; });
}

void DevAdNetwork::Advance(float seconds)
{
    if (!m_requests.empty()) {
        // Due requests are moved out of the queue before any is answered, because a handler may
        // prepare another advert and so change m_requests. Such a new request is not counted down
        // until the next call. With a latency of 0.5 and steps of 0.2, the answer comes on the
        // third step.
        std::vector<Request> due;
        for (Request& r : m_requests) r.left -= seconds;
        for (auto it = m_requests.begin(); it != m_requests.end();)
            if (it->left <= 0) {
                due.push_back(std::move(*it));
                it = m_requests.erase(it);
            } else {
                ++it;
            }
        for (const Request& r : due) Answer(r);
    }
    if (!m_showing) return;
    OnScreen& s = *m_showing;
    s.elapsed += seconds;
    // The label is absent when no overlay was drawn. Rounding up keeps the count above zero until
    // the time is over: 5 seconds with 3.2 gone shows 2.
    if (Label* countdown = s.countdown.get())
        countdown->SetText(std::to_string(int(std::ceil(std::max(0.0f, m_settings.advertSeconds - s.elapsed)))));
    // Only an interstitial's button has to wait; the skip button of a rewarded advert works from
    // the start.
    if (Button* close = s.close.get(); close && s.kind == Kind::Interstitial) close->interactable = s.elapsed >= m_settings.closeAfter;
    // Finish destroys the showing that s refers to, so nothing may use s after this. If one long
    // frame passes both marks, the skip wins.
    if (s.skip && s.elapsed >= kSkipAfter) Finish(false);
    else if (s.elapsed >= m_settings.advertSeconds) Finish(true);
}

void DevAdNetwork::Answer(const Request& r)
{
    const DevAdOutcome outcome = Outcome();
    // The request has already left the queue, so its placement hears neither success nor failure.
    if (outcome == DevAdOutcome::NeverLoad) return;
    // Both draws are made for every answer, so one outcome never shifts the stream of the next.
    const float failDraw = m_random.Value01();
    const float fillDraw = m_random.Value01();
    std::string error;
    // Failure is tested before fill. With a failure rate of 0.1 and a fill rate of 0.8, a fail
    // draw of 0.05 gives a network error, while 0.3 followed by a fill draw of 0.85 gives no fill.
    // The extra test on the fill rate makes a rate of 1 fill whatever the draw.
    if (outcome == DevAdOutcome::Fail || failDraw < m_settings.failureRate) error = "network error";
    else if (fillDraw >= m_settings.fillRate && m_settings.fillRate < 1.0f) error = "no fill";
    if (r.kind == Kind::Native) {
        // The owner may have let go of the advert while it waited; then there is nobody to tell.
        std::shared_ptr<Native> native = r.native.lock();
        if (!native) return;
        if (!error.empty()) native->Fail(error);
        else native->Deliver(HouseAds()[m_nextAd++ % HouseAds().size()]);
        return;
    }
    if (!error.empty()) {
        ForEachListener([&](AdListener& l) { l.Error().Fire(r.placement, error); });
        return;
    }
    // A placement is held once however often it was prepared, but listeners hear of each
    // successful answer.
    if (!IsLoaded(r.placement)) m_loaded.push_back({r.kind, r.placement});
    ForEachListener([&](AdListener& l) {
        if (r.kind == Kind::Interstitial) l.InterstitialLoaded().Fire(r.placement);
        else l.RewardedLoaded().Fire(r.placement);
    });
}

void DevAdNetwork::Show(std::string_view placement)
{
    auto it = std::find_if(m_loaded.begin(), m_loaded.end(), [&](const Loaded& l) { return l.placement == placement; });
    // A second showing is refused while one is on screen, and its loaded placement stays available
    // for later.
    if (it == m_loaded.end() || m_showing) {
        LogInfo("ads", "nothing to show for " + std::string(placement));
        return;
    }
    m_showing = std::make_unique<OnScreen>();
    m_showing->kind = it->kind;
    m_showing->placement = it->placement;
    m_showing->skip = Outcome() == DevAdOutcome::Skip;
    // One load pays for one showing. The entry is erased after its kind and placement have been
    // copied, as erasing invalidates the iterator.
    m_loaded.erase(it);
    DrawAdvert(*m_showing, HouseAds()[m_nextAd++ % HouseAds().size()]);
}

// Builds the advert under one overlay object, which is all that Finish has to destroy.
void DevAdNetwork::DrawAdvert(OnScreen& s, const HouseAd& ad)
{
    if (!m_engine) return;
    Scene& scene = m_engine->Persistent();
    GameObject* overlay = scene.CreateObject("DevAdvert");
    auto* back = overlay->AddComponent<Image>();
    back->rect = {0, 0, 1280, 720};
    back->color = kBackdrop;
    auto label = [&](const char* name, GameObject* parent, UiRect r, const std::string& text, float size) {
        auto* l = scene.CreateObject(name, parent)->AddComponent<Label>();
        l->rect = r;
        l->text = text;
        l->fontSize = size;
        return l;
    };
    GameObject* card = scene.CreateObject("Card", overlay);
    auto* cardImage = card->AddComponent<Image>();
    // Centred in the 1280 by 720 backdrop: (1280 - 800) / 2 is 240 and (720 - 540) / 2 is 90. The
    // rects of the card's children are laid out against its 800 by 540 in the same way.
    cardImage->rect = {240, 90, 800, 540};
    cardImage->color = kCard;
    label("Tag", card, {20, 14, 200, 30}, "Advert", 22)->color = kAccent;
    auto* picture = scene.CreateObject("Picture", card)->AddComponent<Image>();
    picture->rect = {240, 60, 320, 160};
    const std::shared_ptr<const Picture> image = ImageOf(ad);
    auto texture = std::make_shared<Texture>("DevAdvertImage", image->width, image->height);
    texture->rgba = image->rgba;
    picture->sprite = texture;
    label("Headline", card, {40, 240, 720, 60}, ad.headline, 40);
    label("Description", card, {60, 310, 680, 90}, ad.description, 26);
    s.countdown = label("Countdown", card, {700, 14, 80, 40}, std::to_string(int(std::ceil(m_settings.advertSeconds))), 28);
    auto* button = scene.CreateObject(s.kind == Kind::Rewarded ? "SkipAdBtn" : "CloseAdBtn", card)->AddComponent<Button>();
    button->rect = {280, 440, 240, 70};
    button->caption = s.kind == Kind::Rewarded ? "Skip" : "Close";
    button->color = kAccent;
    // Sets the first state of the button; for an interstitial with a delay, Advance enables it
    // later.
    button->interactable = s.kind == Kind::Rewarded || m_settings.closeAfter <= 0;
    // Leaving by the button counts as not watched. That decides the reward of a rewarded advert
    // and makes no difference to an interstitial.
    button->OnClick([this] {
        if (m_showing) Finish(false);
    });
    s.close = button;
    s.overlay = overlay;
}

void DevAdNetwork::Finish(bool watched)
{
    // The showing is taken out before any event fires, so a handler may call Show straight away,
    // and a second Finish for the same advert finds nothing to do.
    std::unique_ptr<OnScreen> s = std::move(m_showing);
    if (!s) return;
    if (GameObject* overlay = s->overlay.get(); overlay && m_engine) m_engine->Destroy(overlay);
    if (s->kind == Kind::Interstitial) {
        ForEachListener([&](AdListener& l) { l.InterstitialClosed().Fire(s->placement); });
        return;
    }
    // RewardedShown fires only for an advert that ran its full time, and before RewardedClosed,
    // which fires either way and carries the watched flag.
    const RewardResult result{s->placement, watched};
    ForEachListener([&](AdListener& l) {
        if (watched) l.RewardedShown().Fire(s->placement);
        l.RewardedClosed().Fire(result);
    });
}

std::shared_ptr<NativeAd> DevAdNetwork::CreateNativeAd(std::string_view placement)
{
    // Shared ownership is needed here, because Load hands out a weak reference to the advert.
    return std::make_shared<Native>(*this, std::string(placement));
}

} // namespace sg
