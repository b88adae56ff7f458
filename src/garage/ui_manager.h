#pragma once
// The garage hub's manager: shows one main panel at a time (main menu, car shop, customise,
// tuning, after-market, screenshot mode, start game), keeps the player in the car shop until a car
// has been chosen, shows the avatar, stores the traffic choices and loads the driving scenes
// behind a progress bar. Its object lives on across scene loads; its references into the hub read
// as null once the hub is gone.

#include <vector>

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class AfterMarket;
class Image;
class Slider;

class UiManager : public Component {
    SG_COMPONENT(UiManager)
public:
    /// Seconds from a shop's opening to the restored stance, and from StartAd() to the start
    /// panel's removal.
    static constexpr float kLoadinDelay = 1.0f;
    static constexpr float kStartPanelDelay = 3.0f;

    /// The main panels.
    Ref<GameObject> MainMenu;
    Ref<GameObject> CarBuy;
    Ref<GameObject> CustomShop;
    Ref<GameObject> _customBtns;
    Ref<GameObject> TuningShop;
    Ref<GameObject> ScreenShot;
    Ref<GameObject> AfterMarket;
    Ref<GameObject> StartGame;
    /// The car's power bars, shown with the shops.
    Ref<GameObject> _carPower;
    /// The top bar.
    Ref<GameObject> Header;
    /// The welcome panel asking for a name.
    Ref<GameObject> Welcome;
    /// The notice shown when the player tries to leave the car shop without a car.
    Ref<GameObject> MostBuyCar;
    /// A start-up panel StartAd() removes.
    Ref<GameObject> StartPanel;
    /// Carries the customise panel component.
    Ref<GameObject> CustomStart;
    /// The garage camera rig: fixed and free-look views.
    Ref<GameObject> camera;
    /// Hub animation states "Shop" and "Idle".
    Ref<Animator> _animator;
    /// Reloaded when its panel opens.
    Ref<sg::AfterMarket> aftermarket;
    /// The avatar in the top bar, and the pictures indexed by "ProfilePic".
    Ref<Image> Avatar;
    std::vector<TexturePtr> Avatars;
    /// The traffic choice buttons, and their looks: [0] not chosen, [1] chosen.
    std::vector<Ref<Image>> TrafficBtn;
    std::vector<TexturePtr> btnImg;
    /// The traffic-count bar: the start-game panel opens showing the stored count.
    Ref<Slider> TrafficCount;
    /// Loading overlay and its progress bar.
    Ref<GameObject> Loading;
    Ref<Slider> LoadingBar;
    /// References no operation uses.
    Ref<GameObject> LoadingG;
    Ref<GameObject> UserName;
    Ref<GameObject> DayNight;
    Ref<AudioSource> Player;
    AudioClipPtr ShopSound;
    AudioClipPtr BackSound;
    AudioClipPtr OpenSound;

    /// Car shop, with the welcome panel while no display name is stored.
    void FirstStart();
    /// Hides every main panel, the welcome panel, the notice and the power bars.
    void KillAll();
    /// The top bar's avatar shows the stored avatar picture.
    void ChangeAvatar();
    /// Back to the main menu, refused (with the notice) while no car has been chosen.
    void Btn_Back();
    void StartG();
    void Btn_CarBuy();
    void Btn_CarCustom();
    void OpenTuningShop();
    void OpenAfterMarket();
    void OpenScreenShot();
    /// Opens the shortage panel of the settings menu.
    void Btn_Balance();
    /// Hides the welcome panel.
    void CloseFS();
    /// Loads the scene with that build index behind the loading bar.
    void LoadScene(int index);
    /// The per-frame load: overlay shown, bar = progress / 0.09 held in [0, 1], until done.
    Routine LoadAsynchronously(int index);
    /// Stores "InterstitialAd" = 1.
    void showAd();
    /// Shows the loading overlay and removes the start panel 3 s later.
    void StartAd();
    void StFlase();
    /// The kit restores the player vehicle's stored stance.
    void Loadin();
    /// Stores the traffic choice and marks its button.
    void SetTraffic(int choice);
    /// Stores the traffic-count bar's value, rounded down.
    void SetTrafficNum(float value);
    /// Closes the application.
    void ExitGame();

    /// The object survives later scene loads; an earlier survivor gives way.
    void Awake() override;
    /// The main menu once a car has been chosen, else the car shop; then the avatar.
    void Start() override;
    void Describe(Describer& d) override;

private:
    void Play(const AudioClipPtr& clip);
    /// Only the chosen traffic button shows the chosen look.
    void MarkTraffic(int choice);
    void GarageCamera(const char* view);
};

} // namespace sg
