/*
 * Runs the customise screen: it switches panels, part buttons and catalogue controllers on and
 * off, passes paint edits to the scene's ColorPreview, and charges gems for saving wheel offsets
 * and suspension. Start publishes the colour picker and LoadBtns then finds the car, hides the
 * part buttons and schedules the rest of the setup. OpenPnl, OpenTrunk and the plate and
 * suspension openers first clear the screen with KillAll and then show what they need. BackBtn
 * undoes them, guided by the flags BackBtnTrunk, _stayInCar and cameramode, so a method that moves
 * the camera or the trunk lid must set its flag.
 */
#include "customise/customize_panel.h"

#include "core/described_call.h"
#include "core/text_price.h"
#include "core/wallet.h"
#include "customise/camera_garage.h"
#include "customise/car_custom.h"
#include "customise/color_picker_host.h"
#include "customise/color_preview.h"
#include "customise/position_button.h"
#include "customise/suspension_workshop.h"
#include "customise/wheel_transform_slider.h"
#include "garage/selectplayer.h"
#include "platform/engine.h"
#include "platform/kits/color_picker.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/log.h"

namespace sg {
namespace {

// Accepts null, so a panel the scene does not provide is skipped and callers need no checks.
void Show(GameObject* o, bool shown)
{
    if (o) o->SetActive(shown);
}

/// The relay of a catalogue controller, told to look its slot up.
constexpr std::string_view kRelay = "BuyItemUI";

} // namespace

// Shared by all panels: Start sets it to the panel's own picker and OnDestroy clears it.
ColorPicker* CustomizePanel::BodyClr = nullptr;

// The order is a contract with the flags array in SetBtns, which pairs entries by index:
// SpoilerBtn at 0 goes with Spoiler, ExtraBtn at 9 with Gages. A new button needs the same place
// in both lists and a higher kPartButtons.
std::vector<GameObject*> CustomizePanel::PartButtons() const
{
    return {SpoilerBtn, FlBtn,     BlBtn,     FbBtn,        BbBtn,       SideBtn,     HoodBtn,   RoofBtn,    ExhaustBtn,
            ExtraBtn,   SteeringBtn, PlightBtn, BandBtn,    SardandeBtn, FrontSeatBtn, RearSeatBtn, MirrorBtn, AvizBtn,
            ZabtBtn,    RahnamaBtn, GrillBtn,  AftabgirBtn, AntenBakBtn, LWireBtn,   DecorativeBtn, PedalBtn, KillometrBtn};
}

// KillPnls and OnPnls treat these alike, so the order is free. A controller left out would stay
// active when OpenScript opens another one.
std::vector<GameObject*> CustomizePanel::Controllers() const
{
    return {SpoilerScript,   RingScript,      FlScript,       BlScript,        FbScript,        BbScript,      SideScript,
            RoofScript,      HoodScript,      ExhaustScript,  ExtraScript,     SteeringScript,  PlightScript,  VinylScript,
            EmojiScript,     BandScript,      SardandeScript, FrontSeatScript, RearSeatScript,  MirrorScript,  AvizScript,
            ZabtScript,      RahnamaScript,   GrillScript,    PlateScript,     AftabgirScript,  AntenBakScript, LWireScript,
            DecorativeScript, PedalScript,    KillometrScript, TrunkBandScript, TireScript,     FlasherScript, UnderLightScript,
            ZarbgirScript,   WiperScript,     M_MirrorScript};
}

void CustomizePanel::Play(const AudioClipPtr& clip)
{
    if (Player && clip) Player->PlayOneShot(clip);
}

// Searched for on each call rather than kept, so no pointer to an earlier car's paint is held.
// Callers must handle null.
ColorPreview* CustomizePanel::Paint() const { return FindObjectOfType<ColorPreview>(); }

// Searches below PanelRoot alone. A wrong name gives a warning and null, which Show then ignores.
GameObject* CustomizePanel::Named(const std::string& name) const
{
    GameObject* o = PanelRoot ? PanelRoot->FindDescendant(name) : nullptr;
    if (!o) LogWarning("customise", "no panel named " + name);
    return o;
}

void CustomizePanel::Start()
{
    BodyClr = BC;
    // Must precede the delayed set(), whose FindCP takes the garage picker from this host.
    if (auto* host = FindObjectOfType<ColorPickerHost>()) host->picker = BC;
    LoadBtns();
    SetBtns();
}

void CustomizePanel::OnDestroy()
{
    // Cleared only while it still holds this panel's picker, so a panel that has published another
    // one since keeps it.
    if (BodyClr == BC) BodyClr = nullptr;
}

void CustomizePanel::LoadBtns()
{
    // The hub shows the screen before it asks for the buttons; the panel's own start comes earlier.
    if (PanelRoot && PanelRoot->ActiveInHierarchy())
        for (GameObject* o : HideWhileOpen) Show(o, false);
    // Looked up again at each call, because the car on show may have changed since the last one.
    Car = FindWithTag("Car");
    // SetBtns only shows buttons and never hides any, so those of the previous car have to go
    // first.
    KillBtns();
    // The delays set an order: part buttons at 0.2 s, the paint's binding to the picker at 0.3 s,
    // and the colour panel and picker hidden at 0.4 s. The strings are method names and must
    // follow any rename.
    Invoke("SetBtns", 0.2f);
    Invoke("set", 0.3f);
    Invoke("DEl", 0.4f);
}

// Without a car, or with one that has no CarCustom, the buttons are still positioned but none is
// shown.
void CustomizePanel::SetBtns()
{
    setBtnsPos();
    CarCustom* car = Car ? Car->GetComponent<CarCustom>() : nullptr;
    if (!car) return;
    const bool flags[kPartButtons] = {car->Spoiler,   car->FLight,     car->BLight,   car->FBump,    car->BBump,    car->Side,
                                      car->Hood,      car->Roof,       car->Exhaust,  car->Gages,    car->Steering, car->PoliceLight,
                                      car->Band,      car->Sardande,   car->FrontSeat, car->BackSeat, car->Mirror,  car->Aviz,
                                      car->Zabt,      car->Rahnama,    car->Grill,    car->Aftabgir, car->AntenBak, car->LWire,
                                      car->Decorative, car->Pedal,     car->Killometr};
    const std::vector<GameObject*> buttons = PartButtons();
    // A false flag leaves its button as it was, which after KillBtns means hidden.
    for (int i = 0; i < kPartButtons; ++i)
        if (flags[i]) Show(buttons[std::size_t(i)], true);
}

void CustomizePanel::KillBtns()
{
    for (GameObject* b : PartButtons()) Show(b, false);
}

// Null entries and buttons without a PositionButton are passed over.
void CustomizePanel::setBtnsPos()
{
    for (GameObject* b : _btns)
        if (auto* p = b ? b->GetComponent<PositionButton>() : nullptr) p->SetPos();
}

void CustomizePanel::setInteriorBtnsPos()
{
    for (GameObject* b : _btnsIterior)
        if (auto* p = b ? b->GetComponent<PositionButton>() : nullptr) p->SetPos();
}

void CustomizePanel::set()
{
    if (ColorPreview* paint = Paint()) paint->FindCP();
}

void CustomizePanel::DEl()
{
    // The picker is not covered by its panel's active state here, so each place that hides the
    // panel hides the picker as well.
    Show(ColorPnl, false);
    if (BC) BC->SetVisible(false);
}

void CustomizePanel::OpenPnl(std::string PnlName)
{
    // Has to come first: KillAll also hides BackButton, which is shown again below.
    KillAll();
    Play(OpenSound);
    Show(Named(PnlName), true);
    Show(BackButton, true);
    Show(ItemPrice, true);
}

void CustomizePanel::OpenScript(std::string ScriptName)
{
    // Switches off every listed controller, so the one opened next is the only one of them active.
    KillPnls();
    GameObject* controller = Named(ScriptName);
    Show(controller, true);
    // The relay is reached by component name and its methods by string, so this file needs no
    // header for it; a rename there must be repeated here. Find comes before ChPro, which relies
    // on the slot having been looked up.
    Component* relay = FindComponentNamed(controller, kRelay);
    CallDescribed(relay, "Find");
    // The buttons and the price speak for the variant on show from the moment the slot opens.
    CallDescribed(relay, "ChPro");
}

// Leaves the catalogue controllers, ItemPrice, CloseButton and the exterior and interior button
// groups alone; callers switch those themselves.
void CustomizePanel::KillAll()
{
    for (GameObject* o : {MainButtons, _uiButtons, SuspensionPnl, ColorPnl, BackButton, SmokeClrPnl, LightClrPnl, CustomizeButtons,
                          CHCustomizeButtons, ChangePlatetxtPnl})
        Show(o, false);
    if (BC) BC->SetVisible(false);
}

void CustomizePanel::KillPnls()
{
    for (GameObject* c : Controllers()) Show(c, false);
}

// Undoes KillPnls by making all controllers active again, not just the one last opened. The
// HideWhileOpen objects return only once the screen itself is inactive, so BackBtn can call this
// with the screen open and keep them hidden.
void CustomizePanel::OnPnls()
{
    for (GameObject* c : Controllers()) Show(c, true);
    // The hub's own back button closes the screen and then calls this.
    if (PanelRoot && !PanelRoot->ActiveInHierarchy())
        for (GameObject* o : HideWhileOpen) Show(o, true);
}

// Unlike the other openers it does not call KillAll, so whatever is on screen stays there beside
// the picker.
void CustomizePanel::ColorPickerPanel()
{
    Show(BackButton, true);
    Show(ColorPnl, true);
    if (BC) BC->SetVisible(true);
    if (wheelTransform) wheelTransform->Find();
    Play(OpenSound);
}

void CustomizePanel::OpenPlateChanger()
{
    KillAll();
    Show(ChangePlatetxtPnl, true);
    Show(BackButton, true);
    // KillAll has just hidden this group, so it is shown again for the plate panel.
    Show(CustomizeButtons, true);
    Play(OpenSound);
    CallDescribed(FindComponentNamed(PlateTxtPnl, "PlateChanger", true), "SetPlateUI");
    Show(ItemPrice, true);
}

void CustomizePanel::OpenSuspensions()
{
    KillAll();
    Show(BackButton, true);
    Show(SuspensionPnl, true);
    if (wheelTransform) wheelTransform->Find();
    Play(OpenSound);
    // Both save buttons start hidden on each opening, even if an earlier visit left them showing.
    Show(_saveSpacer, false);
    Show(_saveSuspension, false);
}

void CustomizePanel::OpenTrunk(std::string PnlName)
{
    KillAll();
    Play(OpenSound);
    Show(Named(PnlName), true);
    // Tells BackBtn to close the lid again and return the camera to free look.
    BackBtnTrunk = true;
    if (CarCustom* car = Car ? Car->GetComponent<CarCustom>() : nullptr) car->OpenTrunk();
    Show(ItemPrice, true);
    Show(BackButton, true);
}

// Holds for one press: the next BackBtn clears it and keeps the interior view instead of leaving
// the car.
void CustomizePanel::StayInCar() { _stayInCar = true; }

void CustomizePanel::HoodCamera()
{
    Show(_exteriorButtons, false);
    Show(_uiButtons, false);
    Show(_interiorButtons, true);
    if (camera) {
        camera->Interior(true);
        camera->InteriorCamera();
        camera->_isInterior = true;
        // From the driver's seat through the windscreen, over the wheel.
        camera->AimInside(0, 0.45f);
    }
    Show(BackButton, true);
    // Marks the camera as inside, so that BackBtn or checkcamera knows to bring it back to free
    // look.
    cameramode = true;
    setInteriorBtnsPos();
}

void CustomizePanel::BackBtn()
{
    // Clears the screen before the main view is rebuilt, so every show below has to come after it.
    KillAll();
    Show(MainButtons, true);
    Show(_uiButtons, true);
    Show(CloseButton, true);
    Show(ImgLft, false);
    Show(ImgRght, false);
    OnPnls();
    // Handled before the interior check and independently of it, because the trunk does not set
    // cameramode.
    if (BackBtnTrunk) {
        if (camera) camera->FreeLookCamera();
        if (CarCustom* car = Car ? Car->GetComponent<CarCustom>() : nullptr) car->CloseTrunk();
        BackBtnTrunk = false;
    }
    // Stays inside: BackButton, just hidden by KillAll, is shown again, and cameramode is left
    // alone so that the following press can still leave the car.
    if (_stayInCar) {
        _stayInCar = false;
        Show(BackButton, true);
        Show(_exteriorButtons, false);
        Show(_uiButtons, false);
        Show(_interiorButtons, true);
    } else {
        // The camera is moved only if it was inside; from an exterior panel the player's view
        // stays put.
        if (cameramode) {
            cameramode = false;
            if (camera) camera->FreeLookCamera();
        }
        Show(_exteriorButtons, true);
        Show(_interiorButtons, false);
        Show(_uiButtons, true);
    }
    Play(BackSound);
    Show(ItemPrice, false);
    // Runs on every press, whichever panel was open.
    if (auto* workshop = FindObjectOfType<SuspensionWorkshop>()) workshop->LoadStats();
}

// Leaves the interior view when an exterior slot is chosen. Outside that view it does nothing, so
// the camera does not jump.
void CustomizePanel::checkcamera()
{
    if (!cameramode) return;
    if (camera) camera->FreeLookCamera();
    cameramode = false;
}

// True only when the gems were taken, so callers may save on that result alone. The right to sell
// is checked before the charge, and a refusal there costs nothing. The button is hidden on success
// only, which lets the player try again after a shortage.
bool CustomizePanel::BuySave(GameObject* button)
{
    if (!MaySellForCarOnShow(*this, "customise")) {
        Play(FailSound);
        return false;
    }
    bool bought = false;
    // A missing PriceTXT counts as a failed charge, so nothing is ever saved for free.
    if (PriceTXT && PriceTXT->TryCharge(Currency::Gem, kSavePrice)) {
        bought = true;
        Show(button, false);
        Play(BuySound);
    } else {
        if (auto* price = FindObjectOfType<TextPrice>()) price->ShowShortage();
        Play(FailSound);
    }
    // Runs after success and shortage alike, but not after the early refusal above.
    if (PriceTXT) PriceTXT->RefreshData();
    return bought;
}

void CustomizePanel::SaveSpacer()
{
    // The car is read before the charge, so a save never takes gems for a car that is not there.
    CarCustom* car = Car ? Car->GetComponent<CarCustom>() : nullptr;
    if (!car) {
        LogWarning("customise", "no car to save the wheel offsets of");
        return;
    }
    if (BuySave(_saveSpacer)) car->Save();
}

void CustomizePanel::SaveSuspension()
{
    auto* workshop = FindObjectOfType<SuspensionWorkshop>();
    // Checked before BuySave for the same reason as the car in SaveSpacer: no charge without
    // something to save.
    if (!workshop) {
        LogWarning("customise", "no suspension workshop to save");
        return;
    }
    if (BuySave(_saveSuspension)) workshop->SaveStats();
}

void CustomizePanel::LightsOn()
{
    VehicleKit* kit = Kits().vehicles;
    // With no vehicle kit or no player vehicle the call does nothing.
    if (VehicleController* v = kit ? kit->PlayerVehicle() : nullptr) {
        v->SetDaytimeLights(true);
        v->SetLowBeamHeadlights(true);
    }
}

void CustomizePanel::LightsOff()
{
    VehicleKit* kit = Kits().vehicles;
    if (VehicleController* v = kit ? kit->PlayerVehicle() : nullptr) {
        v->SetDaytimeLights(false);
        v->SetLowBeamHeadlights(false);
    }
}

// Opens the picker, selects the slot and shows the controls that fit it. The slot must be selected
// before the player picks, since OnColorChanged paints whatever MatNum holds.
void CustomizePanel::ChangePartColor(int slot)
{
    ColorPickerPanel();
    ColorPreview* paint = Paint();
    if (paint) paint->SetMaterialNum(slot);
    // The paint has already been given this number, but its slot lookup returns null for it, so
    // picks have no effect; the controls stay as they were.
    if (slot < 0 || slot >= ColorPreview::kSlotCount) return;
    // The slots whose opacity LoadClr restores, so they get the opacity control in place of the
    // reflection and two-colour ones.
    if (slot == 2 || slot == 6 || slot == 7) {
        Show(WindowCutoff, true);
        for (GameObject* o : {BodyReflect, TwoColor, OneColor, Reflects}) Show(o, false);
        checkcamera();
    } else if (slot == ColorPreview::kInteriorSlot) {
        for (GameObject* o : {WindowCutoff, BodyReflect, TwoColor, OneColor, Reflects}) Show(o, false);
        Play(OpenSound);
        // Turned towards the seats, which take the interior paint.
        if (camera) {
            camera->InteriorCamera();
            camera->AimInside(100, 0.22f);
        }
        // Lets a later choice of an exterior slot bring the camera out through checkcamera.
        cameramode = true;
    } else {
        for (GameObject* o : {BodyReflect, OneColor, Reflects}) Show(o, true);
        Show(WindowCutoff, false);
        // SetMaterialNum has gone back to the main colour, so the controls start in their
        // one-colour state.
        Show(TwoColor, false);
        checkcamera();
    }
}

void CustomizePanel::ChangeMatReflect(int index)
{
    if (ColorPreview* paint = Paint()) paint->ChangeMaterialReflect(index);
    Play(OpenSound);
}

// Shares its name with the picture overload, so the argument type decides: 1 chooses matcap
// picture 1, while 1.0f sets the reflection strength.
void CustomizePanel::ChangeMatReflect(float value)
{
    if (ColorPreview* paint = Paint()) paint->SetMaterialReflect(value);
}

void CustomizePanel::ChangeGlassCutoff(float value)
{
    if (ColorPreview* paint = Paint()) paint->SetMaterialTransparent(value);
}

void CustomizePanel::ChangeSecondColor(int second)
{
    if (ColorPreview* paint = Paint()) paint->BodyColors(second);
    Play(OpenSound);
}

// The two control groups exclude each other: 1 shows TwoColor and hides OneColor, 0 does the
// reverse.
void CustomizePanel::OneColorOrTwo(int on)
{
    if (ColorPreview* paint = Paint()) paint->Body2Colors(on);
    Show(TwoColor, on != 0);
    Show(OneColor, on == 0);
    Play(OpenSound);
}

void CustomizePanel::Describe(Describer& d)
{
    SG_FIELD(d, _btns);
    SG_FIELD(d, _btnsIterior);
    SG_FIELD(d, _saveSpacer);
    SG_FIELD(d, _saveSuspension);
    // Car is a Ref, so its plain pointer is exposed through a computed, read-only entry.
    d.Computed("Car", [this]() -> FieldValue { return Car.get(); });
    SG_FIELD(d, camera);
    SG_FIELD(d, cameramode);
    SG_FIELD(d, ImgLft);
    SG_FIELD(d, ImgRght);
    SG_FIELD(d, MainButtons);
    SG_FIELD(d, _uiButtons);
    SG_FIELD(d, _exteriorButtons);
    SG_FIELD(d, _interiorButtons);
    SG_FIELD(d, BackButton);
    SG_FIELD(d, CloseButton);
    SG_FIELD(d, BackBtnTrunk);
    SG_FIELD(d, _stayInCar);
    SG_FIELD(d, CustomizeButtons);
    SG_FIELD(d, CHCustomizeButtons);
    SG_FIELD(d, ColorPnl);
    SG_FIELD(d, SuspensionPnl);
    SG_FIELD(d, LightClrPnl);
    SG_FIELD(d, SmokeClrPnl);
    SG_FIELD(d, PlateTxtPnl);
    SG_FIELD(d, ChangePlatetxtPnl);
    SG_FIELD(d, ItemPrice);
    SG_FIELD(d, WindowCutoff);
    SG_FIELD(d, BodyReflect);
    SG_FIELD(d, Reflects);
    SG_FIELD(d, OneColor);
    SG_FIELD(d, TwoColor);
    d.Computed("pickerVisible", [this]() -> FieldValue { return BC && BC->IsVisible(); });
// The macro brings its own semicolon, which lets the entries below stand in a row without
// separators.
#define SG_PART(name) SG_FIELD(d, name);
    SG_PART(SpoilerBtn) SG_PART(FlBtn) SG_PART(BlBtn) SG_PART(FbBtn) SG_PART(BbBtn) SG_PART(SideBtn) SG_PART(HoodBtn)
    SG_PART(RoofBtn) SG_PART(ExhaustBtn) SG_PART(ExtraBtn) SG_PART(SteeringBtn) SG_PART(PlightBtn) SG_PART(BandBtn)
    SG_PART(SardandeBtn) SG_PART(FrontSeatBtn) SG_PART(RearSeatBtn) SG_PART(MirrorBtn) SG_PART(AvizBtn) SG_PART(ZabtBtn)
    SG_PART(RahnamaBtn) SG_PART(GrillBtn) SG_PART(AftabgirBtn) SG_PART(AntenBakBtn) SG_PART(LWireBtn) SG_PART(DecorativeBtn)
    SG_PART(PedalBtn) SG_PART(KillometrBtn)
    SG_PART(SpoilerScript) SG_PART(RingScript) SG_PART(FlScript) SG_PART(BlScript) SG_PART(FbScript) SG_PART(BbScript)
    SG_PART(SideScript) SG_PART(RoofScript) SG_PART(HoodScript) SG_PART(ExhaustScript) SG_PART(ExtraScript)
    SG_PART(SteeringScript) SG_PART(PlightScript) SG_PART(VinylScript) SG_PART(EmojiScript) SG_PART(BandScript)
    SG_PART(SardandeScript) SG_PART(FrontSeatScript) SG_PART(RearSeatScript) SG_PART(MirrorScript) SG_PART(AvizScript)
    SG_PART(ZabtScript) SG_PART(RahnamaScript) SG_PART(GrillScript) SG_PART(PlateScript) SG_PART(AftabgirScript)
    SG_PART(AntenBakScript) SG_PART(LWireScript) SG_PART(DecorativeScript) SG_PART(PedalScript) SG_PART(KillometrScript)
    SG_PART(TrunkBandScript) SG_PART(TireScript) SG_PART(FlasherScript) SG_PART(UnderLightScript) SG_PART(ZarbgirScript)
    SG_PART(WiperScript) SG_PART(M_MirrorScript)
#undef SG_PART
    SG_FIELD(d, PriceTXT);
    SG_OP(d, LoadBtns);
    SG_OP(d, SetBtns);
    SG_OP(d, KillBtns);
    SG_OP(d, setBtnsPos);
    SG_OP(d, setInteriorBtnsPos);
    SG_OP(d, set);
    SG_OP(d, DEl);
    SG_OP(d, OpenPnl);
    SG_OP(d, OpenScript);
    SG_OP(d, KillAll);
    SG_OP(d, KillPnls);
    SG_OP(d, OnPnls);
    SG_OP(d, ColorPickerPanel);
    SG_OP(d, OpenPlateChanger);
    SG_OP(d, OpenSuspensions);
    SG_OP(d, OpenTrunk);
    SG_OP(d, StayInCar);
    SG_OP(d, HoodCamera);
    SG_OP(d, BackBtn);
    SG_OP(d, checkcamera);
    SG_OP(d, SaveSpacer);
    SG_OP(d, SaveSuspension);
    SG_OP(d, LightsOn);
    SG_OP(d, LightsOff);
    SG_OP(d, ChangePartColor);
    // The name alone is ambiguous between the two overloads, so each is registered with a cast
    // that picks one.
    d.Op("ChangeMatReflect", this, static_cast<void (CustomizePanel::*)(int)>(&CustomizePanel::ChangeMatReflect));
    d.Op("ChangeMatReflect", this, static_cast<void (CustomizePanel::*)(float)>(&CustomizePanel::ChangeMatReflect));
    SG_OP(d, ChangeGlassCutoff);
    SG_OP(d, ChangeSecondColor);
    SG_OP(d, OneColorOrTwo);
}

} // namespace sg
