#pragma once
// The racing-AI kit: each opponent is a vehicle of the car-controller kit, driven like the
// player's car, by pedals and steering only. Every physics step its driver steers at a point of
// its racing line a speed-dependent distance ahead, and throttles or brakes towards the speed the
// next corner allows (from the turn angle there and the distance left to brake). It cannot pass
// through walls: it moves only as the vehicle physics lets it. The race statistics time the race
// and rank the opponents by how far along their lines they are.

#include <vector>

#include "platform/kits/racing_ai.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace sg {

class Engine;

class WaypointRacer : public RacingAi {
public:
    /// Braking the driver plans with, m/s^2 (the car brakes harder than this when it must).
    static constexpr float kPlannedDecel = 6.0f;
    /// Sideways grip the driver plans corners with, m/s^2.
    static constexpr float kCornerGrip = 7.0f;

    /// Drives the opponents with the engine's physics; the kit must outlive the engine.
    void Attach(Engine& engine);

    void SetRacingLine(GameObject& opponent, const std::vector<Vec3>& line, float maxKmh) override;
    void SetAiInputEnabled(GameObject& opponent, bool enabled) override;
    bool AiInputEnabled(const GameObject& opponent) const override;
    bool HasRaceStatistics() const override;
    void StartRace() override;
    bool RaceStarted() const override { return m_started; }
    float RaceTime() const override { return m_raceTime; }
    float Progress(const GameObject& opponent) const override;

    /// The speed (km/h) a driver allows itself at a corner turning by `angle` radians, at most `maxKmh`.
    static float CornerKmh(float angle, float maxKmh);

private:
    struct Driver {
        Ref<GameObject> car;
        std::vector<Vec3> line;
        float maxKmh = 150;
        std::size_t next = 0; ///< the line point being driven to
        bool enabled = false;
    };
    void Step(float step);
    void Drive(Driver& d);
    Driver* Find(const GameObject& car);
    const Driver* Find(const GameObject& car) const;

    Engine* m_engine = nullptr;
    std::vector<Driver> m_drivers;
    bool m_started = false;
    float m_raceTime = 0;
};

} // namespace sg
