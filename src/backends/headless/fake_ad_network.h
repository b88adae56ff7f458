#pragma once
// The ad network of headless runs and tests. Tests drive it directly: Load() makes a placement's
// advert ready, FinishInterstitial() and FinishRewarded() end a showing, Fail() reports an error;
// each fires the listeners at once. With auto-play on (the script runner) every prepare loads and
// every showing ends rewarded, delivered at the next Poll(), as a real network answers later.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/kits/ad_network.h"

namespace sg {

/// What a native advert shows once loaded.
struct NativeAdContent {
    std::string headline;
    std::string description;
    std::string callToAction;
    std::shared_ptr<const Picture> icon;
    std::shared_ptr<const Picture> mainImage;
};

class FakeNativeAd : public NativeAd {
public:
    explicit FakeNativeAd(std::string placement) : m_placement(std::move(placement)) {}
    const std::string& Placement() const { return m_placement; }
    /// Whether Load() has been asked for and not yet answered.
    bool LoadRequested() const { return m_loadRequested; }
    int Clicks() const { return m_clicks; }
    /// Answers the load with content and fires Loaded.
    void Deliver(NativeAdContent content);
    /// Answers the load with an error and fires Failed.
    void Fail(const std::string& reason);

    void Load() override { m_loadRequested = true; }
    bool IsLoaded() const override { return m_loaded; }
    std::string Headline() const override { return m_content.headline; }
    std::string Description() const override { return m_content.description; }
    std::string CallToAction() const override { return m_content.callToAction; }
    std::shared_ptr<const Picture> Icon() const override { return m_content.icon; }
    std::shared_ptr<const Picture> MainImage() const override { return m_content.mainImage; }
    void RecordClick() override { ++m_clicks; }

private:
    std::string m_placement;
    NativeAdContent m_content;
    bool m_loadRequested = false;
    bool m_loaded = false;
    int m_clicks = 0;
};

class FakeAdNetwork : public AdNetwork {
public:
    enum class Kind { Interstitial, Rewarded };
    struct Prepared {
        Kind kind;
        std::string placement;
    };

    // ---- driving it ----
    /// Makes the placement's advert loaded and fires the matching loaded event.
    void Load(Kind kind, const std::string& placement);
    /// Ends an interstitial showing: fires its closed event.
    void FinishInterstitial(const std::string& placement);
    /// Ends a rewarded showing: fires shown (when rewarded) and closed.
    void FinishRewarded(const std::string& placement, bool rewarded);
    /// Fires the error event for a placement.
    void Fail(const std::string& placement, const std::string& reason);
    /// What auto-play makes of an advert: watched to the end, closed before the reward, a failed
    /// load (the error event), or a load that never answers.
    enum class Outcome { Complete = 0, Fail = 1, NeverLoad = 2, Skip = 3 };
    /// Loads every prepare and finishes every showing at the next Poll(), as `outcome` says at
    /// that moment (rewarded unless told otherwise).
    void SetAutoPlay(bool on) { m_autoPlay = on; }
    void SetAutoOutcome(std::function<Outcome()> outcome) { m_outcome = std::move(outcome); }
    /// Native adverts of a placement load with this content at the next Poll() (auto-play or not).
    void SetNativeContent(const std::string& placement, NativeAdContent content);
    /// Delivers what auto-play and native content have queued.
    void Poll();

    // ---- what the game did ----
    const std::string& ApplicationId() const { return m_applicationId; }
    int ConfigureCount() const { return m_configures; }
    std::size_t ListenerCount() const { return m_listeners.size(); }
    const std::vector<Prepared>& PrepareRequests() const { return m_prepared; }
    /// Placements shown, in order.
    const std::vector<std::string>& Shows() const { return m_shows; }
    const std::vector<std::shared_ptr<FakeNativeAd>>& NativeAds() const { return m_nativeAds; }

    void Configure(std::string_view applicationId) override;
    void AddListener(AdListener& listener) override;
    void RemoveListener(AdListener& listener) override;
    void PrepareInterstitial(std::string_view placement) override;
    void PrepareRewarded(std::string_view placement) override;
    bool IsLoaded(std::string_view placement) const override;
    void Show(std::string_view placement) override;
    std::shared_ptr<NativeAd> CreateNativeAd(std::string_view placement) override;

private:
    template <class F> void ForEachListener(F&& fire);

    std::string m_applicationId;
    int m_configures = 0;
    std::vector<AdListener*> m_listeners;
    std::vector<Prepared> m_prepared;
    std::vector<Prepared> m_toLoad;    // auto-play: loads for the next Poll
    std::vector<Prepared> m_toFinish;  // auto-play: showings for the next Poll
    std::vector<Prepared> m_loaded;
    std::vector<std::string> m_shows;
    std::vector<std::shared_ptr<FakeNativeAd>> m_nativeAds;
    std::vector<std::pair<std::string, NativeAdContent>> m_nativeContent;
    bool m_autoPlay = false;
    std::function<Outcome()> m_outcome;
};

} // namespace sg
