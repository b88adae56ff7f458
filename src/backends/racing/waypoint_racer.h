#pragma once
// The racing-AI kit: each opponent is a vehicle of the car-controller kit, driven like the
// player's car, by pedals and steering only. Every physics step its driver steers at a point of
// its racing line a speed-dependent distance ahead, and throttles or brakes towards the speed the
// next corner allows (from the turn angle there and the distance left to brake). It cannot pass
// through walls: it moves only as the vehicle physics lets it. The race statistics time the race
// and rank the opponents by how far along their lines they are.

#include <optional>
#include <vector>

#include "platform/kits/racing_ai.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace sg {

class Engine;

/// A driver's hands and feet along a racing line: steering at a point a speed-dependent distance
/// ahead, throttle or brake towards the speed the next corner allows. The opponents drive with
/// it, and so can a scripted player.
struct LineFollower {
    std::vector<Vec3> line;
    float maxKmh = 150;
    std::size_t next = 0; ///< the line point being driven to
    /// Sideways grip the driver plans corners with, m/s^2.
    float cornerGrip = 7.0f;
    /// Braking the driver plans with, m/s^2 (the car brakes harder than this when it must).
    float plannedDecel = 6.0f;

    /// A car in the way: where it stands and how fast it goes.
    struct Blocker {
        Vec3 position;
        float kmh = 0;
    };

    /// The pedals and steering for a car standing at `body` going at `speedKmh`; with a car in
    /// the way the driver pulls out beside it, and does not run into it meanwhile.
    DriverInput Drive(const GameObject& body, float speedKmh, const Blocker* inTheWay = nullptr);
    /// The nearest of `cars` close ahead of `body` in its path, if any.
    static std::optional<Blocker> CarInTheWay(const GameObject& body, float speedKmh, const std::vector<Blocker>& cars);
    /// Holds a car where it stands: the brake only while it rolls, then the handbrake, because a
    /// brake pressed at a standstill selects reverse.
    static DriverInput Hold(float speedKmh);
};

class WaypointRacer : public RacingAi {
public:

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

    /// The speed (km/h) a driver planning with `grip` (m/s^2) allows itself at a corner turning by
    /// `angle` radians, at most `maxKmh`.
    static float CornerKmh(float angle, float maxKmh, float grip);

private:
    struct Driver {
        Ref<GameObject> car;
        LineFollower follow;
        bool enabled = false;
    };
    void Step(float step);
    void Drive(Driver& d);
    Driver* Find(const GameObject& car);
    const Driver* Find(const GameObject& car) const;

    Engine* m_engine = nullptr;
    std::vector<Driver> m_drivers;
    std::vector<LineFollower::Blocker> m_cars; ///< every race car this step, kept for its storage
    bool m_started = false;
    float m_raceTime = 0;
};

} // namespace sg
