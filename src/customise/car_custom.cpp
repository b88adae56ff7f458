/*
 * Holds the car's shared materials and anchors, and keeps its dirt, wheel offsets and plate text
 * in the save store under names tied to the car. `Awake` loads the dirt level, `Start` schedules
 * the wheel offsets and part positions, and `Update` raises or lowers the dirt outside the garage.
 * `Dirt` turns the level into pictures and a glass film, while `Clean` resets both. The remaining
 * methods switch the trunk, dashboard and interior on request.
 */
#include "customise/car_custom.h"

#include <cstddef>

#include "core/keys.h"
#include "customise/plak.h"
#include "customise/exhaust_pos.h"
#include "customise/suspension_workshop.h"
#include "platform/engine.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/save_store.h"

namespace sg {
namespace {

/// One dirt band: the level lies strictly between `low` and `high`; `tyre` 0 leaves the tyres.
struct DirtBand {
    // `body` and `tyre` index `DirtBody` and `DirtLastic`. Entry 0 of each is the one `Clean`
    // applies, which leaves 0 free to mean "no change" for the tyres here.
    float low, high;
    std::size_t body, tyre;
    float grey;
};

// Just under the largest float, so the last band has no practical upper end.
constexpr float kAboveEverything = 3.4e38f;

// A level of 270 picks body picture 3, tyre picture 2 and grey 0.3; 360 picks body picture 5 and
// grey 0.5 and leaves the tyres alone.
constexpr DirtBand kDirtBands[] = {
    {130, 200, 1, 0, 0.1f}, {200, 250, 2, 1, 0.2f}, {250, 300, 3, 2, 0.3f}, {300, 350, 4, 3, 0.4f},
    {350, 390, 5, 0, 0.5f}, {390, 430, 6, 4, 0.6f}, {430, 480, 7, 0, 0.7f}, {480, 520, 8, 0, 0.8f},
    {520, 560, 9, 0, 0.9f}, {560, kAboveEverything, 10, 0, 1.0f},
};

// A list shorter than expected gives a null texture instead of an out-of-range read.
TexturePtr Entry(const std::vector<TexturePtr>& list, std::size_t i) { return i < list.size() ? list[i] : nullptr; }

void SetDecal(const MaterialPtr& m, const TexturePtr& t)
{
    if (m) m->SetTexture("_2Decal", t);
}

} // namespace

bool CarCustom::InGarage() const { return gameObject().GetScene().BuildIndex() == kGarageScene; }

// The film is an emission colour, so grey 0 is black and adds nothing to the glass.
void CarCustom::SetGlassDirt(float grey)
{
    const Color film{grey, grey, grey, 1};
    if (GlassMat) GlassMat->SetColor("_EmissionColor", film);
    if (GlassMatIn) GlassMatIn->SetColor("_EmissionColor", film);
}

void CarCustom::Awake()
{
    SetDecal(BodyMat, Entry(DirtBody, 0));
    if (GlassMat) GlassMat->SetColor("_EmissionColor", Color::Black());
    m_dirtKey = keys::DirtLvl(gameObject().name);
    // Key and level must both be in place before `Dirt`, which writes `DirtLvl` back under
    // `m_dirtKey`; called earlier, it would store a level that was never loaded.
    DirtLvl = Store().GetFloat(m_dirtKey);
    Dirt();
}

void CarCustom::Start()
{
    if (BodyMat) BodyMat->SetColor("_ReflectionColor", {0.5f, 0.5f, 0.5f, 1});
    CarPlate = Store().GetString(keys::CarPlate(gameObject().name));
    Invoke("Load", 0.3f);
    if (InGarage()) {
        // Replaces the half-strength reflection set above; only the garage scene gets full white.
        if (BodyMat) BodyMat->SetColor("_ReflectionColor", Color::White());
        CameraPos();
    }
    Invoke("setpos", 0.3f);
}

VehicleController* CarCustom::Vehicle() const
{
    VehicleKit* kit = Kits().vehicles;
    return kit ? kit->VehicleOf(gameObject()) : nullptr;
}

void CarCustom::Load()
{
    if (BodyMat) BodyMat->SetTexture("_ReflectionCubeMap", gameObject().GetScene().renderSettings.reflectionCube);
    VehicleController* v = Vehicle();
    if (!v) return;
    // An axle with no key gets offset 0. Each key serves both wheels of its axle.
    const float front = FLName.empty() ? 0.0f : Store().GetFloat(FLName);
    const float rear = RName.empty() ? 0.0f : Store().GetFloat(RName);
    v->SetWheelOffset(Wheel::FrontLeft, front);
    v->SetWheelOffset(Wheel::FrontRight, front);
    v->SetWheelOffset(Wheel::RearLeft, rear);
    v->SetWheelOffset(Wheel::RearRight, rear);
}

void CarCustom::Save()
{
    VehicleController* v = Vehicle();
    if (!v) return;
    // The left wheel stands for its axle, because `Load` gives both sides the same offset.
    if (!FLName.empty()) Store().SetFloat(FLName, v->WheelOffset(Wheel::FrontLeft));
    if (!RName.empty()) Store().SetFloat(RName, v->WheelOffset(Wheel::RearLeft));
}

void CarCustom::setpos()
{
    // The `sg::` is needed because this class has a member called `Plak`, which hides the type
    // inside its methods.
    if (auto* plate = Platepos ? Platepos->GetComponent<sg::Plak>() : nullptr) plate->ChangePos();
    if (auto* exhaust = Exhaustpos ? Exhaustpos->GetComponent<ExhaustPos>() : nullptr) exhaust->ChangePos();
}

void CarCustom::Plate(std::string text)
{
    Store().SetString(keys::CarPlate(gameObject().name), text);
    // The move comes after the store has used `text`, whose content is unspecified from here on.
    CarPlate = std::move(text);
    if (auto* plate = FindObjectOfType<sg::Plak>()) plate->SetPos();
}

void CarCustom::OpenTrunk()
{
    // The plate is attached before the trunk moves, so it is carried along to the open position.
    if (TrunkPlate) SetPlateToTrunk();
    if (Trunk && TrunkOpen) {
        Trunk->SetRotation(TrunkOpen->Rotation());
        Trunk->SetPosition(TrunkOpen->Position());
    }
    if (TrunkScript) TrunkScript->SetActive(true);
}

void CarCustom::CloseTrunk()
{
    if (Trunk && TrunkClose) {
        Trunk->SetRotation(TrunkClose->Rotation());
        Trunk->SetPosition(TrunkClose->Position());
    }
    // Detached a moment after the trunk is back, so the plate rides down with it first.
    if (TrunkPlate) Invoke("SetPlateToNull", 0.1f);
    if (TrunkScript) TrunkScript->SetActive(false);
}

void CarCustom::SetPlateToTrunk()
{
    auto* plate = Platepos ? Platepos->GetComponent<sg::Plak>() : nullptr;
    if (plate && plate->PlateB && Trunk) plate->PlateB->SetParent(Trunk);
}

void CarCustom::SetPlateToNull()
{
    auto* plate = Platepos ? Platepos->GetComponent<sg::Plak>() : nullptr;
    // Despite the method's name, the plate goes back under the object that carries the `Plak`
    // component, not to no parent.
    if (plate && plate->PlateB) plate->PlateB->SetParent(&plate->gameObject());
}

void CarCustom::Update()
{
    if (InGarage()) return;
    // The cockpit view of a drive sits inside this car: its detailed interior shows meanwhile.
    VehicleKit* kit = Kits().vehicles;
    VehicleController* player = kit ? kit->PlayerVehicle() : nullptr;
    const bool cockpit = player && player->Object() == &gameObject() && kit->CameraMode() == ChaseCameraMode::Cockpit;
    // Acts only when the view changes, so an interior switched by another caller is not
    // overwritten on each frame.
    if (cockpit != m_cockpit) {
        m_cockpit = cockpit;
        if (cockpit) InteriorOn();
        else InteriorOff();
    }
    const float timeScale = Time().timeScale;
    if (IsCleaning) {
        // The step is per frame and scaled by `timeScale`: at scale 1 a level of 300 takes 100
        // frames to reach 0, and at scale 0 it stands still.
        DirtLvl -= 3 * timeScale;
        Dirt();
        if (DirtLvl < 1) IsCleaning = false;
    } else if (DirtLvl < kDirtMax) {
        // Dirt builds up 300 times more slowly than cleaning removes it, and stops at `kDirtMax`.
        DirtLvl += 0.01f * timeScale;
        Dirt();
    }
}

void CarCustom::Dirt()
{
    // The garage shows the car clean but returns before the store is touched, so the saved dirt is
    // back on the next drive.
    if (InGarage()) {
        SetDecal(BodyMat, Entry(DirtBody, 0));
        SetGlassDirt(0);
        return;
    }
    // The level changes every frame of a drive: coalesced, so the drive is not a write per frame.
    Store().SetFloat(m_dirtKey, DirtLvl, StoreWrite::Coalesced);
    for (const DirtBand& band : kDirtBands) {
        // Both ends are exclusive, so a level in no band, such as 100 or exactly 200, leaves the
        // materials as they were.
        if (!(DirtLvl > band.low && DirtLvl < band.high)) continue;
        SetDecal(BodyMat, Entry(DirtBody, band.body));
        if (band.tyre != 0) SetDecal(LasticMat, Entry(DirtLastic, band.tyre));
        SetGlassDirt(band.grey);
        return;
    }
}

void CarCustom::Clean()
{
    SetDecal(BodyMat, Entry(DirtBody, 0));
    SetDecal(LasticMat, Entry(DirtLastic, 0));
    SetGlassDirt(0);
    Store().SetFloat(m_dirtKey, 0);
    // Field and store are reset together; otherwise the next `Dirt` would write the old level
    // back.
    DirtLvl = 0;
}

void CarCustom::DashOn()
{
    // The glow takes the material's own main colour, so a repainted wire lights up in its new
    // colour at the next call.
    if (LWireMat) LWireMat->SetColor("_EmissionColor", LWireMat->color());
    if (Killometer) Killometer->SetMainTexture(KillometrOn);
    if (DashboardBtns) DashboardBtns->SetMainTexture(DashboardOn);
}

void CarCustom::DashOff()
{
    if (LWireMat) LWireMat->SetColor("_EmissionColor", Color::Black());
    if (Killometer) Killometer->SetMainTexture(KillometrOff);
    if (DashboardBtns) DashboardBtns->SetMainTexture(DashboardOff);
}

void CarCustom::InteriorOn()
{
    if (Interior) Interior->SetActive(true);
    if (InteriorLow) InteriorLow->SetActive(false);
}

void CarCustom::InteriorOff()
{
    if (Interior) Interior->SetActive(false);
    if (InteriorLow) InteriorLow->SetActive(true);
}

void CarCustom::LoadS()
{
    if (auto* workshop = FindObjectOfType<SuspensionWorkshop>()) workshop->LoadStats();
}

void CarCustom::CameraPos()
{
    if (HoodCam && GarageCameraPos) HoodCam->SetPosition(GarageCameraPos->Position());
}

void CarCustom::Describe(Describer& d)
{
    SG_FIELD(d, Interior);
    SG_FIELD(d, InteriorLow);
    SG_FIELD(d, DirtLvl);
    SG_FIELD(d, IsCleaning);
    SG_FIELD(d, HoodCam);
    SG_FIELD(d, GarageCameraPos);
    SG_FIELD(d, SeatCameraPos);
    SG_FIELD(d, CarPlate);
    SG_FIELD(d, Smoke);
    SG_FIELD(d, UnderLight);
    SG_FIELD(d, FLName);
    SG_FIELD(d, RName);
    SG_FIELD(d, Hood);
    SG_FIELD(d, Roof);
    SG_FIELD(d, FLight);
    SG_FIELD(d, BLight);
    SG_FIELD(d, FBump);
    SG_FIELD(d, BBump);
    SG_FIELD(d, Side);
    SG_FIELD(d, Exhaust);
    SG_FIELD(d, Spoiler);
    SG_FIELD(d, Ring);
    SG_FIELD(d, Grill);
    SG_FIELD(d, Gages);
    SG_FIELD(d, Steering);
    SG_FIELD(d, PoliceLight);
    SG_FIELD(d, BodyVinyl);
    SG_FIELD(d, Mirror);
    SG_FIELD(d, Emoji);
    SG_FIELD(d, Band);
    SG_FIELD(d, FrontSeat);
    SG_FIELD(d, BackSeat);
    SG_FIELD(d, Aviz);
    SG_FIELD(d, Rahnama);
    SG_FIELD(d, Sardande);
    SG_FIELD(d, Plak);
    SG_FIELD(d, Aftabgir);
    SG_FIELD(d, AntenBak);
    SG_FIELD(d, LWire);
    SG_FIELD(d, Decorative);
    SG_FIELD(d, Pedal);
    SG_FIELD(d, WindowVinyl);
    SG_FIELD(d, Killometr);
    SG_FIELD(d, Zabt);
    // What the materials show, for scripts and the inspector: picture names and the glass film.
    auto pictureName = [](const MaterialPtr& m, std::string_view prop) -> FieldValue {
        TexturePtr t = m ? m->GetTexture(prop) : nullptr;
        return t ? t->name : std::string("none");
    };
    d.Computed("bodyDirt", [this, pictureName] { return pictureName(BodyMat, "_2Decal"); });
    d.Computed("tyreDirt", [this, pictureName] { return pictureName(LasticMat, "_2Decal"); });
    // One channel is enough, because `SetGlassDirt` writes the same grey to red, green and blue.
    d.Computed("glassDirt", [this]() -> FieldValue { return GlassMat ? GlassMat->GetColor("_EmissionColor").r : 0.0f; });
    d.Computed("gaugePicture", [this, pictureName] { return pictureName(Killometer, "_MainTex"); });
    SG_OP(d, Load);
    SG_OP(d, Dirt);
    SG_OP(d, Clean);
    SG_OP(d, DashOn);
    SG_OP(d, DashOff);
    SG_OP(d, InteriorOn);
    SG_OP(d, InteriorOff);
    SG_OP(d, LoadS);
    SG_OP(d, CameraPos);
    SG_FIELD(d, Trunk);
    SG_FIELD(d, TrunkPlate);
    SG_FIELD(d, TrunkScript);
    d.Computed("Platepos", [this]() -> FieldValue { return Platepos.get(); });
    d.Computed("Exhaustpos", [this]() -> FieldValue { return Exhaustpos.get(); });
    SG_OP(d, Save);
    SG_OP(d, setpos);
    SG_OP(d, Plate);
    SG_OP(d, OpenTrunk);
    SG_OP(d, CloseTrunk);
    SG_OP(d, SetPlateToTrunk);
    SG_OP(d, SetPlateToNull);
}

} // namespace sg
