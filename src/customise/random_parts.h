#pragma once
// The random look of a computer-driven car: a lamp, roof, hood and rim part drawn from lists, and
// a body colour drawn from all but the last entry of a colour list; and its start speed, the
// player's + 30 km/h, given through the traffic kit that drives it. The city's traffic is created
// all at once while the player stands at the spawn, so a car appears to the player when the kit
// brings it back nearby: that is when it takes the start speed.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/kits/traffic.h"
#include "platform/media.h"
#include "platform/object_ref.h"

namespace sg {

class RandomParts : public Component, public TrafficCarHook {
    SG_COMPONENT(RandomParts)
public:
    /// Km/h above the player's speed that the car starts with.
    static constexpr float kStartAbovePlayer = 30;

    GameObject* _fLSpawnPos = nullptr;
    Ref<GameObject> _loadedFl;
    std::vector<std::string> _frontLights;
    GameObject* _RLSpawnPos = nullptr;
    Ref<GameObject> _loadedRl;
    std::vector<std::string> _RrontLights;
    GameObject* _roofSpawnPos = nullptr;
    Ref<GameObject> _loadedRoof;
    std::vector<std::string> _roofs;
    GameObject* _hoodSpawnPos = nullptr;
    Ref<GameObject> _loadedHood;
    std::vector<std::string> _hoods;
    std::vector<Color> colors;
    MaterialPtr _bodyColor;
    std::vector<GameObject*> _ringSpawnPos;
    std::string LoadParts;
    std::vector<std::string> _rings;
    /// The car this look is for: its kit vehicle, or the traffic kit's car that drives it.
    Ref<GameObject> carController;

    /// This car's engine torque becomes the player vehicle's + 60.
    void SetCarSpec();

    void Start() override;
    /// Start speed: the player vehicle's current speed + 30 km/h (the kit holds it to the lane).
    void BroughtBack() override;
    void Describe(Describer& d) override;

private:
    int Pick(int count);
    GameObject* SpawnOne(const std::vector<std::string>& names, GameObject* at);
};

} // namespace sg
