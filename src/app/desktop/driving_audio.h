#pragma once
// What the driving sounds follow, read from the driven car and the world once a frame: revolutions
// and throttle, tyre slip, speed, turbo boost, nitrous, gear changes, hits, and the nearest police
// car's distance and closing speed for its siren's loudness and Doppler shift.

#include <vector>

#include "backends/audio/driving_synth.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace sg {

class Engine;
class GameObject;
class MixerAudio;
class VehicleController;

/// Thresholds of what is heard, in the car's own units.
struct DrivingAudioTuning {
    float squealFromRad = 0.12f, squealFullRad = 0.45f; ///< sideways slip of a rear tyre
    float spinFrom = 0.35f, spinFull = 0.9f;            ///< forward slip (wheelspin or a locked wheel)
    float hitFromKmh = 4;                               ///< speed lost in one frame that is a hit
    float hitFullKmh = 30;
    float sirenReach = 140;                             ///< metres within which a siren is heard
};

/// Pure: the sound of one frame from the car's readings (slips of the rear wheels, speed, ...).
DrivingSound DrivingSoundOf(const VehicleController& car, bool ownEngineSound, const DrivingAudioTuning& tuning = {});

class DrivingAudio {
public:
    /// Once a frame after the world moved. `car`: the driven car, null when not driving.
    void Update(Engine& engine, VehicleController* car, MixerAudio& audio, float dt);

private:
    DrivingAudioTuning m_tuning;
    Ref<GameObject> m_car;
    float m_speed = 0;
    float m_damage = 0;
    int m_gear = 0;
    float m_sinceHit = 1;
    Ref<GameObject> m_police;
    float m_policeDistance = 0;
    std::vector<GameObject*> m_found;
};

} // namespace sg
