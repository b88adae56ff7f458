#pragma once
// The boot scene's loader: snapshots the two balances, holds the player at the privacy-consent
// panel until consent has been given once, moves on to the garage hub 2 s later, and loads any
// scene asynchronously behind a loading overlay with a progress bar.

#include <string>

#include "platform/component.h"

namespace sg {

class Button;
class Slider;

class Load : public Component {
    SG_COMPONENT(Load)
public:
    /// Build index of the garage hub, where the boot scene leads.
    static constexpr int kHubScene = 1;
    /// Seconds between consent (or the start of the scene) and the hub load.
    static constexpr float kPause = 2.0f;

    /// Overlay shown as soon as a scene load has been requested.
    GameObject* Loading = nullptr;
    /// A second overlay reference; no operation uses it.
    GameObject* LoadingG = nullptr;
    /// Shows the load progress, range 0..1.
    Slider* LoadingBar = nullptr;
    /// The consent panel.
    GameObject* _privacyPanel = nullptr;
    /// The consent panel's accept and policy buttons (for scripts and the inspector; no operation
    /// uses them).
    Button* AcceptBtn = nullptr;
    Button* PolicyBtn = nullptr;
    /// The privacy-policy address, from the game's settings (assets/config.json).
    std::string PrivacyUrl;

    /// Hides the consent panel, stores consent, and loads the hub 2 s later.
    void AcceptPrivacy();
    /// Opens the privacy-policy page in the system browser; the panel stays.
    void OpenPrivacy();
    /// Starts loading the hub.
    void LoadSce();
    /// Starts loading the scene with build index `index`.
    void LoadScene(int index);
    /// One step a frame: requests the load, shows the overlay, and moves the bar until the load is
    /// done. A build index that does not exist ends it at once, with the overlay left hidden.
    Routine LoadAsynchronously(int index);

    /// The bar for a reported load progress: progress / 0.09, held inside [0, 1].
    static float BarValue(float progress);

    /// The boot sequence: snapshot, then consent or the timed move to the hub.
    void Start() override;
    void Describe(Describer& d) override;
};

/// The load routine shared by every loading screen: requests the scene, shows `overlay`, and moves
/// `bar` by BarValue each frame until the load is done. A build index that does not exist ends it at
/// once with the overlay left hidden. Run it on the component that owns the overlay and bar.
Routine LoadWithProgress(SceneManager& scenes, int index, Ref<GameObject> overlay, Ref<Slider> bar);

} // namespace sg
