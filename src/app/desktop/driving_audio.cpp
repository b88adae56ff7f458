/*
 * Turns one frame of the driven car's readings into a DrivingSound and hands it to the mixer.
 * DrivingSoundOf derives the continuous part from the car alone. Update adds what needs memory of
 * the frame before: hits, gear changes and the siren's closing speed.
 */
#include "app/desktop/driving_audio.h"

#include <algorithm>
#include <cmath>

#include "backends/audio/mixer_audio.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/media.h"

namespace sg {
namespace {

constexpr float kMinHitGap = 0.3f;   // seconds between two hit sounds

// Linear from 0 at `from` to 1 at `full`, which must differ. With the hit thresholds 4 and 30, a
// loss of 17 km/h gives 13 / 26 = 0.5.
float Ramp(float v, float from, float full) { return std::clamp((v - from) / (full - from), 0.0f, 1.0f); }

} // namespace

DrivingSound DrivingSoundOf(const VehicleController& car, bool ownEngineSound, const DrivingAudioTuning& t)
{
    DrivingSound s;
    s.engineOn = car.EngineRunning() && !ownEngineSound;
    s.rpm = car.EngineRpm();
    s.maxRpm = car.MaxEngineRpm();
    const DriverInput in = car.GetDriverInput();
    s.load = car.FuelCut() ? 0 : in.throttle;
    s.speedKmh = car.SpeedKmh();
    float slip = 0;
    for (Wheel w : {Wheel::RearLeft, Wheel::RearRight, Wheel::FrontLeft, Wheel::FrontRight}) {
        WheelHit hit;
        if (!car.GetGroundHit(w, hit)) continue;
        // The worst wheel sets the slip, sideways or forward, whatever its direction.
        slip = std::max({slip, Ramp(std::abs(hit.sidewaysSlip), t.squealFromRad, t.squealFullRad),
                         Ramp(std::abs(hit.forwardSlip), t.spinFrom, t.spinFull)});
    }
    s.slip = slip;
    s.boost = car.Turbo() ? std::clamp(car.TurboBoost() / 30.0f, 0.0f, 1.0f) : 0.0f;
    s.nitrous = car.Nos() && in.nitrous && car.NosLevel() > 0;
    return s;
}

void DrivingAudio::Update(Engine& engine, VehicleController* car, MixerAudio& audio, float dt)
{
    GameObject* object = car ? car->Object() : nullptr;
    const bool paused = engine.clock.timeScale <= 0;
    // Dropping the car makes the next driven frame start afresh, with no hit or gear change judged
    // against old readings.
    if (!object || paused) {
        m_car = nullptr;
        audio.SetDriving({});
        return;
    }
    // A car that carries an engine sound of its own plays it; the made one is for the rest.
    auto* own = object->GetComponentInChildren<AudioSource>();
    DrivingSound s = DrivingSoundOf(*car, own && own->IsPlaying(), m_tuning);

    const bool sameCar = m_car.get() == object;
    m_car = object;
    m_sinceHit += dt;
    if (sameCar) {
        // A hit: speed lost faster than any brake can, or fresh body damage.
        const float lost = m_speed - s.speedKmh;
        const float damage = car->Damage() - m_damage;
        // The stronger sign wins; fresh damage of 0.05 counts as 0.4.
        const float strength = std::max(Ramp(lost, m_tuning.hitFromKmh, m_tuning.hitFullKmh), std::clamp(damage * 8, 0.0f, 1.0f));
        if (strength > 0 && m_sinceHit > kMinHitGap) {
            audio.PlayGenerated(GeneratedSound::Impact, 0.25f + 0.75f * strength);
            m_sinceHit = 0;
        }
        const int gear = car->Gear();
        // m_gear keeps the last gear other than 0, so 2, 0, 3 sounds one shift, on reaching 3.
        if (gear != 0 && m_gear != 0 && gear != m_gear) audio.PlayGenerated(GeneratedSound::GearShift, 0.35f);
    }
    m_speed = s.speedKmh;
    m_damage = car->Damage();
    if (car->Gear() != 0) m_gear = car->Gear();

    // The nearest police car within reach, and how fast the gap closes.
    GameObject* nearest = nullptr;
    float best = m_tuning.sirenReach;
    const Vec3 here = object->Position();
    m_found.clear();
    if (Scene* scene = engine.ActiveScene()) scene->FindAllWithTag("Police", m_found);
    for (GameObject* p : m_found) {
        const float d = (p->Position() - here).Length();
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    if (nearest) {
        // Positive while approaching: 50 m to 49.5 m in 0.02 s is 25 m/s. A newly nearest car has
        // no earlier distance, so it starts at 0.
        const float closing = m_police.get() == nearest && dt > 0 ? (m_policeDistance - best) / dt : 0.0f;
        s.siren = std::clamp(1.0f - best / m_tuning.sirenReach, 0.0f, 1.0f);
        // Squared, so at half the reach the siren has a quarter of its strength.
        s.siren *= s.siren;
        s.sirenPitch = DopplerFactor(closing);
        m_policeDistance = best;
    }
    m_police = nearest;
    audio.SetDriving(s);
}

} // namespace sg
