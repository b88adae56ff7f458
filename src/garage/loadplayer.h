#pragma once
// The driving-scene loader: spawns the car at the stored car index, restores its stored handling,
// installs and fuel through the car-controller kit 1 s later, shows the controls of the equipment
// the car has, keeps the fuel bar current and can hold the car braked.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class Slider;
class Toggle;
class ItemProperty;

class Loadplayer : public Component {
    SG_COMPONENT(Loadplayer)
public:
    /// Seconds from the scene's start to the restored car, and to the two equipment passes.
    static constexpr float kLoadinDelay = 1.0f;
    static constexpr float kStuffFirst = 1.0f;
    static constexpr float kStuffSecond = 2.0f;
    /// At or below this speed (km/h) the hold mode releases the brake.
    static constexpr float kHoldReleaseKmh = 2.0f;
    /// Particle limit of the smoke emitter while the smoke is on.
    static constexpr int kSmokeParticles = 33;
    /// Build index of the free-roam world, where the minimap and compass follow the car.
    static constexpr int kFreeRoamScene = 2;

    /// The roster, in the garage's order.
    std::vector<std::string> CarsName;
    /// The car index read at creation, 0 included.
    int carsnumber = 0;
    /// Parent of the spawned car; the car is its first child.
    GameObject* SpawnPoint = nullptr;
    /// The spawned car: the active car of the scene; null once it is gone.
    Ref<GameObject> CarLoaded;
    /// Fuel in the tank, litres.
    Slider* FuelSlider = nullptr;
    /// Equipment controls, hidden until the car is known to have the equipment.
    GameObject* SmokeBtn = nullptr;
    GameObject* PenumaticBtn = nullptr;
    GameObject* SirenBtn = nullptr;
    GameObject* RoofSirenBtn = nullptr;
    GameObject* FlasherBtn = nullptr;
    GameObject* PlakHiderBtn = nullptr;
    /// The colour picker the paint component uses in driving scenes.
    GameObject* BodyClr = nullptr;
    /// The out-of-fuel panel (shown by the empty-tank rule).
    GameObject* GasRunTime = nullptr;
    /// The kit's on-screen brake control; held through the kit.
    GameObject* _beake = nullptr;
    /// Hold mode: keep the car braked.
    bool _gasOpen = false;

    /// Whole stored settings, install flags and fuel of the car; fuel bar range; dashboard lights off.
    void Loadin();
    /// Minimap and compass targets, the equipment controls, and the car detached from its parent.
    void LoadCarStuff();
    /// The kit stores the car's fuel.
    void SaveGas();
    /// The car stands upright facing the world's forward direction, where it is.
    void RestartPos();
    /// Non-zero: hold the car braked; zero lets go of the brake the hold pressed.
    void Stopcar(int hold);
    /// Opens or closes the car's trunk.
    void OpenTrunk(bool open);
    /// Non-zero: the smoke emitter shown with 33 particles; zero: no particles, still shown.
    void SmokeOn(int on);
    /// The scene's sirens, or the roof siren of the car, on or off.
    void Siren(bool on);
    void RoofSiren(bool on);
    /// The car's flashing lights on or off.
    void Flasher(bool on);
    /// On: hide the number plates; off: show them.
    void Plak(bool on);

    /// The car's record, or null.
    ItemProperty* Record() const;

    /// The stored car index, unchanged.
    void Awake() override;
    /// Spawns the car and schedules its restore and the equipment passes.
    void Start() override;
    /// Fuel bar and hold mode, after the frame's updates.
    void LateUpdate() override;
    /// Leaving a driving scene by any way (a race's reload, quitting) keeps the tank as it is, so
    /// fuel bought is not lost; a test drive keeps its own rule for the stored tank.
    void OnSceneUnload() override;
    /// The same when the game goes to the background: the phone may end it there.
    void OnApplicationPause() override { OnSceneUnload(); }
    void Describe(Describer& d) override;
};

} // namespace sg
