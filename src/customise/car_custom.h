#pragma once
// The car's appearance state on its root object: the shared materials the paint, vinyl and part
// adapters act on, the catalogue fitting flags, and the look that changes while the game runs:
// dirt that grows while driving and washes off, the dashboard lights and the interior detail.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/media.h"
#include "platform/object_ref.h"

namespace sg {

class VehicleController;

class CarCustom : public Component {
    SG_COMPONENT(CarCustom)
public:
    /// The garage hub's build index: the car always looks clean there and stores no dirt.
    static constexpr int kGarageScene = 1;
    /// Dirt stops growing at this level.
    static constexpr float kDirtMax = 560;

    /// Dashboard surface; dashboard vinyls paint it.
    MaterialPtr DashboardMat;
    /// Dashboard switch panel and its unlit and lit pictures.
    MaterialPtr DashboardBtns;
    TexturePtr DashboardOff, DashboardOn;
    /// Gauge face pictures, unlit and lit; a fitted gauge part replaces them.
    TexturePtr KillometrOff, KillometrOn;
    /// Detailed interior (camera inside the car) and the low-detail one shown otherwise.
    GameObject* Interior = nullptr;
    GameObject* InteriorLow = nullptr;
    /// Dirt level: grows per frame while driving, 0 when clean.
    float DirtLvl = 0;
    /// Body dirt overlays: 0 clean, 1..10 one per band.
    std::vector<TexturePtr> DirtBody;
    /// Tyre dirt overlays: 0 clean, 1..4.
    std::vector<TexturePtr> DirtLastic;
    /// Set by the car wash; cleared here once the level is below 1.
    bool IsCleaning = false;

    MaterialPtr RingMat, BodyMat, GlassMat, GlassMatIn, LasticMat, LWireMat, FrontLightMat, BackLightMat;
    /// Gauge cluster face.
    MaterialPtr Killometer;

    /// The hood camera and its anchors.
    GameObject* HoodCam = nullptr;
    GameObject* GarageCameraPos = nullptr;
    GameObject* SeatCameraPos = nullptr;
    /// The number-plate text, read at start.
    std::string CarPlate;
    GameObject* Smoke = nullptr;
    GameObject* UnderLight = nullptr;
    /// Save-store keys of the front and rear wheel offsets.
    std::string FLName, RName;
    /// The plate part and the exhaust part, registered by those parts when they are placed.
    Ref<GameObject> Platepos, Exhaustpos;
    /// The trunk lid, its two poses, and what is shown while it is open.
    GameObject* Trunk = nullptr;
    GameObject* TrunkOpen = nullptr;
    GameObject* TrunkClose = nullptr;
    GameObject* TrunkScript = nullptr;
    /// The plate kind's catalogue slot; its first spawned part is the plate part.
    GameObject* PlateScript = nullptr;
    /// The rear plate rides on the trunk lid.
    bool TrunkPlate = false;

    /// Fitting flags: true when the model can mount that kind of catalogue part.
    bool Hood = false, Roof = false, FLight = false, BLight = false, FBump = false, BBump = false, Side = false, Exhaust = false,
         Spoiler = false, Ring = false, Grill = false, Gages = false, Steering = false, PoliceLight = false, BodyVinyl = false,
         Mirror = false, Emoji = false, Band = false, FrontSeat = false, BackSeat = false, Aviz = false, Rahnama = false,
         Sardande = false, Plak = false, Aftabgir = false, AntenBak = false, LWire = false, Decorative = false, Pedal = false,
         WindowVinyl = false, Killometr = false, Zabt = false;

    /// Points the body's reflection at the scene's current environment cube, then puts the
    /// wheels at their stored offsets.
    void Load();
    /// Stores the front-left and rear-left wheels' offsets as the front and rear offsets.
    void Save();
    /// The plate and exhaust parts find their places again.
    void setpos();
    /// Stores a plate text (display form) and shows it on the plate part.
    void Plate(std::string text);
    /// Opens or closes the trunk lid; the rear plate rides on it when `TrunkPlate`.
    void OpenTrunk();
    void CloseTrunk();
    void SetPlateToTrunk();
    void SetPlateToNull();
    /// Re-evaluates the dirt look from the level; outside the garage also stores the level.
    void Dirt();
    /// The clean look, level 0, stored.
    void Clean();
    /// Lights the dashboard: light-wire glow, lit gauge and switch pictures.
    void DashOn();
    /// Unlights the dashboard.
    void DashOff();
    /// Shows the detailed interior and hides the low-detail one.
    void InteriorOn();
    /// Shows the low-detail interior and hides the detailed one.
    void InteriorOff();
    /// The suspension workshop's `LoadStats`.
    void LoadS();
    /// Moves the hood camera to the garage camera position (rotation unchanged).
    void CameraPos();

    void Awake() override;
    void Start() override;
    void Update() override;
    void Describe(Describer& d) override;

private:
    bool InGarage() const;
    VehicleController* Vehicle() const;
    void SetGlassDirt(float grey);
    // Composed once: the dirt level is stored every frame while it changes.
    std::string m_dirtKey;
    bool m_cockpit = false; ///< the detailed interior is shown for the driving scene's cockpit view
};

} // namespace sg
