#pragma once
// The drift ghost: the best run of each drift mission (the most drift points) is kept as the car's
// model and its poses ten times a second under "DriftGhost" + mission number, and while the player
// drives that mission again a translucent copy of that car replays it, to race against.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"

namespace sg {

class DriftMission;

/// A run: the car driven, its points and the car's poses every kStep seconds from the mission's start.
struct GhostRun {
    static constexpr float kStep = 0.1f;
    static constexpr std::size_t kMaxPoses = 6000; ///< ten minutes
    static constexpr std::size_t kMaxCarName = 64;
    struct Pose {
        float x = 0, z = 0, yaw = 0; ///< metres, degrees
    };
    /// The car model driven; empty when not known (a run kept before the model was).
    std::string car;
    float points = 0;
    std::vector<Pose> poses;

    /// The pose `t` seconds in (between samples interpolated); false past the end.
    bool At(float t, Pose& out) const;
    /// "v2;car;points;x,z,yaw;...", or "v1;points;..." without a car.
    std::string Format() const;
    /// An unreadable text reads as no run.
    static GhostRun Parse(std::string_view text);
};

class DriftGhost : public Component {
    SG_COMPONENT(DriftGhost)
public:
    /// The translucent car, hidden while no ghost runs.
    GameObject* ghost = nullptr;
    /// Gives `ghost` the look of a car model; called when a ghost of another model than the last
    /// is about to run, with the kept run's model or, when it is not known, the player's.
    std::function<void(GameObject& ghost, std::string_view model)> dress;
    DriftMission* mission = nullptr;
    /// The stored best of the mission being driven (0 without one).
    float bestPoints = 0;
    /// True while a mission runs and this drive is recorded.
    bool recording = false;

    void Update() override;
    void Describe(Describer& d) override;

private:
    void Begin(int place);
    void Finish();
    GhostRun m_best, m_run;
    int m_place = 0;
    float m_time = 0, m_nextSample = 0;
    std::string m_dressedAs;
};

} // namespace sg
