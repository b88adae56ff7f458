#pragma once
// The customise screen of the garage: the part buttons of the kinds the car can mount, the
// sub-panels (part catalogues, paint, plate text, trunk, suspension), the 3-gem saves of the wheel
// offsets and the workshop settings, and the one back operation to its main view.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/media.h"
#include "platform/object_ref.h"

namespace sg {

class CameraGarage;
class ColorPicker;
class ColorPreview;
class Wallet;
class WheelTransformSlider;

class CustomizePanel : public Component {
    SG_COMPONENT(CustomizePanel)
public:
    /// The number of flagged part buttons and of catalogue controllers.
    static constexpr int kPartButtons = 27;
    static constexpr int kCatalogueControllers = 38;
    /// The price of saving the wheel offsets or the suspension settings, in gems.
    static constexpr int kSavePrice = 3;

    /// Part buttons floating over the car's exterior, and inside it.
    std::vector<GameObject*> _btns;
    std::vector<GameObject*> _btnsIterior;
    /// The buy buttons of the two 3-gem saves.
    GameObject* _saveSpacer = nullptr;
    GameObject* _saveSuspension = nullptr;
    /// The current car, found by the tag "Car" each time the panel loads.
    Ref<GameObject> Car;
    CameraGarage* camera = nullptr;
    /// True while the interior camera was chosen from the panel.
    bool cameramode = false;
    WheelTransformSlider* wheelTransform = nullptr;
    AudioSource* Player = nullptr;
    AudioClipPtr BackSound, BuySound, OpenSound, FailSound;
    GameObject* ImgLft = nullptr;
    GameObject* ImgRght = nullptr;
    GameObject* MainButtons = nullptr;
    GameObject* _uiButtons = nullptr;
    GameObject* _exteriorButtons = nullptr;
    GameObject* _interiorButtons = nullptr;
    GameObject* BackButton = nullptr;
    GameObject* CloseButton = nullptr;
    /// True while the trunk is open from the panel.
    bool BackBtnTrunk = false;
    /// True when the back operation is to return to the interior view.
    bool _stayInCar = false;
    GameObject* CustomizeButtons = nullptr;
    GameObject* CHCustomizeButtons = nullptr;
    GameObject* ColorPnl = nullptr;
    GameObject* SuspensionPnl = nullptr;
    GameObject* LightClrPnl = nullptr;
    GameObject* SmokeClrPnl = nullptr;
    GameObject* PlateTxtPnl = nullptr;
    GameObject* ChangePlatetxtPnl = nullptr;
    GameObject* ItemPrice = nullptr;
    /// Paint option groups.
    GameObject* WindowCutoff = nullptr;
    GameObject* BodyReflect = nullptr;
    GameObject* Reflects = nullptr;
    GameObject* OneColor = nullptr;
    GameObject* TwoColor = nullptr;
    /// The picker published for the car's paint, shared by every panel, and this panel's own.
    static ColorPicker* BodyClr;
    ColorPicker* BC = nullptr;

    GameObject *SpoilerBtn = nullptr, *FlBtn = nullptr, *BlBtn = nullptr, *FbBtn = nullptr, *BbBtn = nullptr, *SideBtn = nullptr,
               *HoodBtn = nullptr, *RoofBtn = nullptr, *ExhaustBtn = nullptr, *ExtraBtn = nullptr, *SteeringBtn = nullptr,
               *PlightBtn = nullptr, *BandBtn = nullptr, *SardandeBtn = nullptr, *FrontSeatBtn = nullptr, *RearSeatBtn = nullptr,
               *MirrorBtn = nullptr, *AvizBtn = nullptr, *ZabtBtn = nullptr, *RahnamaBtn = nullptr, *GrillBtn = nullptr,
               *AftabgirBtn = nullptr, *AntenBakBtn = nullptr, *LWireBtn = nullptr, *DecorativeBtn = nullptr, *PedalBtn = nullptr,
               *KillometrBtn = nullptr;

    GameObject *SpoilerScript = nullptr, *RingScript = nullptr, *FlScript = nullptr, *BlScript = nullptr, *FbScript = nullptr,
               *BbScript = nullptr, *SideScript = nullptr, *RoofScript = nullptr, *HoodScript = nullptr, *ExhaustScript = nullptr,
               *ExtraScript = nullptr, *SteeringScript = nullptr, *PlightScript = nullptr, *VinylScript = nullptr,
               *EmojiScript = nullptr, *BandScript = nullptr, *SardandeScript = nullptr, *FrontSeatScript = nullptr,
               *RearSeatScript = nullptr, *MirrorScript = nullptr, *AvizScript = nullptr, *ZabtScript = nullptr,
               *RahnamaScript = nullptr, *GrillScript = nullptr, *PlateScript = nullptr, *AftabgirScript = nullptr,
               *AntenBakScript = nullptr, *LWireScript = nullptr, *DecorativeScript = nullptr, *PedalScript = nullptr,
               *KillometrScript = nullptr, *TrunkBandScript = nullptr, *TireScript = nullptr, *FlasherScript = nullptr,
               *UnderLightScript = nullptr, *ZarbgirScript = nullptr, *WiperScript = nullptr, *M_MirrorScript = nullptr;

    Wallet* PriceTXT = nullptr;
    /// Where the sub-panels named by the open operations are looked up (shown or hidden).
    GameObject* PanelRoot = nullptr;
    /// Other screens' objects that would lie over this one: hidden while it is open.
    std::vector<GameObject*> HideWhileOpen;

    void LoadBtns();
    void SetBtns();
    void KillBtns();
    void setBtnsPos();
    void setInteriorBtnsPos();
    /// Binds the car's paint to the picker.
    void set();
    /// Hides the colour panel and the picker.
    void DEl();
    void OpenPnl(std::string PnlName);
    void OpenScript(std::string ScriptName);
    void KillAll();
    void KillPnls();
    void OnPnls();
    void ColorPickerPanel();
    void OpenPlateChanger();
    void OpenSuspensions();
    void OpenTrunk(std::string PnlName);
    void StayInCar();
    void HoodCamera();
    void BackBtn();
    void checkcamera();
    void SaveSpacer();
    void SaveSuspension();
    void LightsOn();
    void LightsOff();
    /// Paint: choose a slot; matcap by index or reflection strength by slider; glass opacity;
    /// main or second colour; one colour or two.
    void ChangePartColor(int slot);
    void ChangeMatReflect(int index);
    void ChangeMatReflect(float value);
    void ChangeGlassCutoff(float value);
    void ChangeSecondColor(int second);
    void OneColorOrTwo(int on);

    void Start() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;

    /// The part buttons in the order the car's flags are checked.
    std::vector<GameObject*> PartButtons() const;
    /// The 38 catalogue controllers.
    std::vector<GameObject*> Controllers() const;

private:
    void Play(const AudioClipPtr& clip);
    ColorPreview* Paint() const;
    GameObject* Named(const std::string& name) const;
    bool BuySave(GameObject* button);
};

} // namespace sg
