#pragma once
// The ad network's library: interstitial and rewarded adverts per placement, and native adverts.
// Placements and the application are identified by UUID texts. Events arrive later, on the main
// thread, at every listener added.

#include <memory>
#include <string>
#include <string_view>

#include "platform/kits/kit_event.h"
#include "platform/kits/picture.h"

namespace sg {

/// How a rewarded advert ended.
struct RewardResult {
    std::string placement;
    bool rewarded = false; ///< the player watched enough to earn the reward
};

/// Receives the network's events for every placement; handlers compare the placement themselves.
class AdListener {
public:
    /// An interstitial of the placement has loaded.
    KitEvent<const std::string&>& InterstitialLoaded() { return m_interstitialLoaded; }
    /// An interstitial of the placement was closed.
    KitEvent<const std::string&>& InterstitialClosed() { return m_interstitialClosed; }
    /// A rewarded advert of the placement has loaded.
    KitEvent<const std::string&>& RewardedLoaded() { return m_rewardedLoaded; }
    /// A rewarded advert of the placement was shown to its end.
    KitEvent<const std::string&>& RewardedShown() { return m_rewardedShown; }
    /// A rewarded advert closed.
    KitEvent<const RewardResult&>& RewardedClosed() { return m_rewardedClosed; }
    /// Loading or showing failed: placement and reason.
    KitEvent<const std::string&, const std::string&>& Error() { return m_error; }

private:
    KitEvent<const std::string&> m_interstitialLoaded;
    KitEvent<const std::string&> m_interstitialClosed;
    KitEvent<const std::string&> m_rewardedLoaded;
    KitEvent<const std::string&> m_rewardedShown;
    KitEvent<const RewardResult&> m_rewardedClosed;
    KitEvent<const std::string&, const std::string&> m_error;
};

/// One native advert: texts and pictures the game lays out itself.
class NativeAd {
public:
    virtual ~NativeAd() = default;
    /// Starts loading; Loaded or Failed follows later.
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual std::string Headline() const = 0;
    virtual std::string Description() const = 0;
    virtual std::string CallToAction() const = 0;
    /// The small picture; null when the advert has none.
    virtual std::shared_ptr<const Picture> Icon() const = 0;
    /// The large picture; null when the advert has none.
    virtual std::shared_ptr<const Picture> MainImage() const = 0;
    /// Tells the network the player clicked the advert.
    virtual void RecordClick() = 0;

    /// The advert has loaded.
    KitEvent<>& Loaded() { return m_loaded; }
    /// Loading failed, with the reason.
    KitEvent<const std::string&>& Failed() { return m_failed; }

protected:
    KitEvent<> m_loaded;
    KitEvent<const std::string&> m_failed;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    /// Readies the network for the application; once per run.
    virtual void Configure(std::string_view applicationId) = 0;
    /// From now on the listener receives every event; it must outlive its registration.
    virtual void AddListener(AdListener& listener) = 0;
    virtual void RemoveListener(AdListener& listener) = 0;
    /// Starts loading an interstitial for the placement.
    virtual void PrepareInterstitial(std::string_view placement) = 0;
    /// Starts loading a rewarded advert for the placement.
    virtual void PrepareRewarded(std::string_view placement) = 0;
    /// Whether an advert of the placement is loaded and can be shown now.
    virtual bool IsLoaded(std::string_view placement) const = 0;
    /// Shows the placement's loaded advert full screen; nothing when none is loaded.
    virtual void Show(std::string_view placement) = 0;
    /// A new native advert of the placement, not yet loading.
    virtual std::shared_ptr<NativeAd> CreateNativeAd(std::string_view placement) = 0;
};

} // namespace sg
