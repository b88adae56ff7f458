#pragma once
// The settings menu of the hub and the driving scenes. When its scene starts it restores every
// stored setting and applies it to the engine, the kit's camera and controls and the world's
// day-night component; each handler changes one setting, stores it and applies it at once. It also
// opens the menu's sub-panels by index (the wallet display opens the shortage panel), shows the
// player's totals, enters and leaves screenshot mode, switches the language, restarts or quits,
// and hands the player's choice of advert reward to the road-side services.

#include <string>
#include <vector>

#include "core/keys.h"
#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class Button;
class Camera;
class Image;
class Label;
class Slider;

class Setting : public Component {
    SG_COMPONENT(Setting)
public:
    /// The sub-panel that tells the player a purchase is short of money or gems.
    static constexpr int kShortagePanel = 8;
    /// Seconds the weather buttons stay unusable after a change.
    static constexpr float kWeatherLock = 3.0f;
    /// The first-start camera: height and distance in metres; the distance slider is set to
    /// kFirstDistanceSlider, which it clamps into its own range.
    static constexpr float kFirstCameraHeight = 2.0f;
    static constexpr float kFirstCameraDistance = 6.0f;
    static constexpr float kFirstDistanceSlider = 175.0f;
    static constexpr int kFirstTrafficCars = keys::kFirstTrafficCarsNum;
    static constexpr int kFirstQuality = 1;

    /// The save-store key of the quality level, as the scenes are designed.
    static constexpr std::string_view kQualityKey = "QualityLevel";
    std::string QualitySetting = std::string(kQualityKey);
    /// The main camera: far clip and the colour-lookup effect.
    Camera* _camera = nullptr;
    /// The lookup table the colour effect gets in the hub.
    TexturePtr _luts;
    Slider* CameraHeight = nullptr;
    Slider* CameraDistance = nullptr;
    /// The menu's sub-panels, shown one at a time by index.
    std::vector<GameObject*> SettingsPanels;
    /// The menu's frame, shown whenever a sub-panel opens.
    GameObject* _panelSettings = nullptr;
    /// Hidden in screenshot mode.
    GameObject* Controlls = nullptr;
    GameObject* MiniMap = nullptr;
    /// The screenshot-mode panel.
    GameObject* ScreenShot = nullptr;
    /// The normal and the highlighted look of an option button.
    TexturePtr _selectImg;
    TexturePtr _selectedImg;
    /// One picture per option of each group; entry i belongs to option i.
    std::vector<Image*> _graphicBtns, _effectBtns, _soundBtns, GearImg, ControlType, DriveType, GasBtnImg, _weatherBtns,
        _trafficBtns;
    /// One gear control per gear-control type; exactly the chosen one is shown.
    std::vector<GameObject*> GearType;
    AudioSource* _audioPlayer = nullptr;
    AudioClipPtr ClickSound;
    /// The player's totals.
    Label* drift = nullptr;
    Label* money = nullptr;
    Label* Gem = nullptr;
    /// The road-side services (found by type name) and their choose-a-reward panel.
    Component* _rewardScene = nullptr;
    GameObject* _chooseRewardPnael = nullptr;
    /// References no operation uses.
    GameObject* EnviormentSpawn = nullptr;
    GameObject* FilterImage = nullptr;

    void Sounds(bool isOn);
    void ChangeQuality(int Get);
    void Effect();
    void EffectOff();
    void Shadow(bool _shadow);
    void GearlType(int Get);
    void ChangeControlType(int Get);
    void ChangeDriveType(int Get);
    void GasPedalType(int Get);
    void setWeather(int Get);
    /// Makes every weather button usable again.
    void WeatherButtons();
    void setTraffic(int Get);
    void ChangeCameraHS();
    void ChangeCameraDistance();
    /// Refreshes the totals, hides every sub-panel, shows the frame and then sub-panel `Get`.
    void OpenSettingsPanels(int Get);
    /// Hides the menu's frame (and so every sub-panel).
    void CloseSettings();
    void SetUserInfo();
    void OpenScreenShot();
    void CloseScreenShot();
    /// Stores the choice (1 English, 0 Persian), marks it made, and reloads the scene.
    void Language(int english);
    void Restart();
    void LoadScene(int Get);
    void Exit();
    void ChooseReward(int Get);
    void PlaySoundEffect();

    /// Sound, the quality's first-start value and the quality, the totals.
    void Awake() override;
    /// First-start camera and traffic defaults, then every stored setting applied.
    void Start() override;
    void Describe(Describer& d) override;

private:
    /// `index` held inside a group of `count` options (any index when the group is empty).
    static int Fit(int index, std::size_t count);
    void Highlight(const std::vector<Image*>& group, int index) const;
    bool InScene(int buildIndex) const;
    void CallDayNight(const char* op);
};

} // namespace sg
