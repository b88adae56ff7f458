#pragma once
// The development ad network: the game's own house adverts, drawn as a full-screen panel over the
// game, so every placement can be played and tested without a real network. Loads answer after
// a latency, fail or find no advert by the rates of its settings, drawn from its own seeded stream
// (a run repeats with its seed and never disturbs the game's random numbers). A rewarded advert
// watched to its end grants once; skipped, it grants nothing. The real network's library plugs in
// behind the same AdNetwork interface on the phone.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/seeded_random.h"
#include "platform/kits/ad_network.h"
#include "platform/object_ref.h"

namespace sg {

class Engine;
class GameObject;
class Label;
class Button;

/// How the development network behaves (from "devAdverts" of assets/config.json).
struct DevAdSettings {
    float fillRate = 1.0f;       ///< share of loads that find an advert
    float failureRate = 0.0f;    ///< share of loads that fail with a network error
    float latency = 0.5f;        ///< seconds from a prepare to its answer
    float advertSeconds = 5.0f;  ///< length of a house advert
    float closeAfter = 2.0f;     ///< an interstitial can be closed after this many seconds
};

/// A forced answer, for scripts and tests: as the settings say, a failed load, a load that never
/// answers, or a showing the player skips.
enum class DevAdOutcome { AsSet = 0, Fail = 1, NeverLoad = 2, Skip = 3 };

class DevAdNetwork : public AdNetwork {
public:
    DevAdNetwork(DevAdSettings settings, std::uint32_t seed);
    ~DevAdNetwork() override;

    /// Draws its adverts in the engine's persistent scene and answers in its frames.
    void Attach(Engine& engine);
    /// Asked at every answer; AsSet when not given.
    void SetOutcome(std::function<DevAdOutcome()> outcome) { m_outcome = std::move(outcome); }
    /// Whether a house advert is on screen.
    bool Showing() const;
    /// Moves the network on by `seconds` (the frame hook does this every frame).
    void Advance(float seconds);

    void Configure(std::string_view applicationId) override;
    void AddListener(AdListener& listener) override;
    void RemoveListener(AdListener& listener) override;
    void PrepareInterstitial(std::string_view placement) override;
    void PrepareRewarded(std::string_view placement) override;
    bool IsLoaded(std::string_view placement) const override;
    void Show(std::string_view placement) override;
    std::shared_ptr<NativeAd> CreateNativeAd(std::string_view placement) override;

    /// One of the game's house adverts.
    struct HouseAd {
        std::string headline, description, callToAction;
        std::uint32_t colour; ///< 0xRRGGBB of its pictures
    };
    static const std::vector<HouseAd>& HouseAds();
    /// The pictures of a house advert: a square icon and a wide main image.
    static std::shared_ptr<const Picture> IconOf(const HouseAd& ad);
    static std::shared_ptr<const Picture> ImageOf(const HouseAd& ad);

private:
    class Native;
    enum class Kind { Interstitial, Rewarded, Native };
    struct Request {
        Kind kind;
        std::string placement;
        float left;
        std::weak_ptr<Native> native;
    };
    struct Loaded {
        Kind kind;
        std::string placement;
    };
    struct OnScreen {
        Kind kind;
        std::string placement;
        float elapsed = 0;
        bool skip = false;
        Ref<GameObject> overlay;
        Ref<Label> countdown;
        Ref<Button> close;
    };

    void Prepare(Kind kind, std::string_view placement, std::weak_ptr<Native> native = {});
    void Answer(const Request& r);
    void Finish(bool watched);
    void DrawAdvert(OnScreen& s, const HouseAd& ad);
    template <class F> void ForEachListener(F&& fire);
    DevAdOutcome Outcome() const { return m_outcome ? m_outcome() : DevAdOutcome::AsSet; }

    DevAdSettings m_settings;
    SeededRandom m_random;
    Engine* m_engine = nullptr;
    int m_hook = -1;
    std::function<DevAdOutcome()> m_outcome;
    std::vector<AdListener*> m_listeners;
    std::vector<Request> m_requests;
    std::vector<Loaded> m_loaded;
    std::unique_ptr<OnScreen> m_showing;
    std::size_t m_nextAd = 0;
};

} // namespace sg
