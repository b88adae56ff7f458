/*
 * Records the player's drive through a drift mission and replays the best kept drive next to it.
 * Update() compares the mission's panels with the recording flag: a start calls Begin(), which
 * loads the kept run and empties the new one, and an end calls Finish(), which stores the new run
 * if it scored more. In between, sampling and replay share one clock, m_time, so both runs count
 * from their own start. Format() and Parse() must agree on the text that is stored per mission.
 */
#include "modes/drift_ghost.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/keys.h"
#include "modes/drift_mission.h"
#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/save_store.h"

namespace sg {
namespace {

// Heading of the forward direction on the ground plane, from -180 to 180 degrees: 0 along +z, 90
// along +x. Pitch and roll are dropped.
float YawOf(const Quat& q)
{
    const Vec3 f = q * Vec3::Forward();
    return std::atan2(f.x, f.z) * 57.29578f;
}

std::string Short(float v)
{
    char b[24];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

// Semicolons and commas separate the parts of the stored text, so a name holding one could not be
// read back. Checked both when a name is taken and when it is parsed.
bool CarNameFits(std::string_view name)
{
    return !name.empty() && name.size() <= GhostRun::kMaxCarName && name.find_first_of(";,") == std::string_view::npos;
}

/// The model of the player's car: its object is named after it, with the spawn suffix.
std::string PlayerModel(const GameObject& body)
{
    std::string_view name = body.name;
    if (name.ends_with(keys::OwnKeys::kCloneSuffix)) name.remove_suffix(keys::OwnKeys::kCloneSuffix.size());
    return CarNameFits(name) ? std::string(name) : std::string();
}

} // namespace

bool GhostRun::At(float t, Pose& out) const
{
    if (poses.empty() || t < 0) return false;
    // For t = 0.25 this gives 2.5: i is 2 and k is 0.5, halfway between poses 2 and 3. A following
    // pose is required, so three poses cover the time below 0.2 s.
    const float at = t / kStep;
    const std::size_t i = std::size_t(at);
    if (i + 1 >= poses.size()) return false;
    const float k = at - float(i);
    const Pose& a = poses[i];
    const Pose& b = poses[i + 1];
    // Takes the shorter way round: from 170 to -170 the plain difference is -340, which becomes
    // 20, so the car turns through 180 and not back through 0.
    float turn = b.yaw - a.yaw;
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    out = {a.x + (b.x - a.x) * k, a.z + (b.z - a.z) * k, a.yaw + turn * k};
    return true;
}


std::string GhostRun::Format() const
{
    std::string s = car.empty() ? "v1;" + Short(points) : "v2;" + car + ";" + Short(points);
    for (const Pose& p : poses) s += ";" + Short(p.x) + "," + Short(p.z) + "," + Short(p.yaw);
    return s;
}

// Reads all or nothing: a fault anywhere returns an empty run with 0 points, never the poses read
// so far.
GhostRun GhostRun::Parse(std::string_view text)
{
    GhostRun r;
    const bool withCar = text.starts_with("v2;");
    if (!withCar && !text.starts_with("v1;")) return r;
    std::size_t pos = 3;
    if (withCar) {
        const std::size_t end = text.find(';', pos);
        if (end == std::string_view::npos || !CarNameFits(text.substr(pos, end - pos))) return r;
        r.car = text.substr(pos, end - pos);
        pos = end + 1;
    }
    // Reads one number at pos and moves pos past it; on failure pos stays. Infinite, NaN and huge
    // values are refused.
    auto number = [&](float& v) {
        auto [p, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), v);
        if (ec != std::errc() || !std::isfinite(v) || std::abs(v) > 1e6f) return false;
        pos = std::size_t(p - text.data());
        return true;
    };
    if (!number(r.points)) return GhostRun{};
    while (pos < text.size()) {
        Pose p;
        if (text[pos] != ';' || r.poses.size() >= kMaxPoses) return GhostRun{};
        ++pos;
        // The order of the tests matters: the length is checked before each comma is read, and
        // reading it also steps over it.
        if (!number(p.x) || pos >= text.size() || text[pos++] != ',' || !number(p.z) || pos >= text.size() ||
            text[pos++] != ',' || !number(p.yaw))
            return GhostRun{};
        r.poses.push_back(p);
    }
    return r;
}

void DriftGhost::Update()
{
    const bool running = mission && mission->DriftMissionObj && mission->DriftMissionObj->ActiveInHierarchy() &&
                         !(mission->FinishPanel && mission->FinishPanel->ActiveInHierarchy());
    if (running && !recording) Begin(mission->Levels);
    if (!running && recording) Finish();
    if (!recording) return;

    const float dt = float(GetEngine().clock.deltaTime);
    m_time += dt;
    // Recording implies running here, because Finish() has cleared the flag otherwise, so mission
    // and its object are not null. Points are copied during the drive because settling a win sets
    // DriftPoint back to 0.
    if (auto* countdown = mission->DriftMissionObj->GetComponentInChildren<DriftCountDown>())
        m_run.points = countdown->DriftPoint;
    VehicleKit* kit = Kits().vehicles;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    GameObject* body = car ? car->Object() : nullptr;
    // Catches up after a slow frame, so that a pose's index still tells its time: at 0.25 s with
    // 0.1 due, the poses for 0.1 and 0.2 are both taken now and 0.3 is next.
    while (body && m_time >= m_nextSample && m_run.poses.size() < GhostRun::kMaxPoses) {
        const Vec3 p = body->Position();
        m_run.poses.push_back({p.x, p.z, YawOf(body->Rotation())});
        m_nextSample += GhostRun::kStep;
    }
    GhostRun::Pose pose;
    const bool shown = ghost && m_best.At(m_time, pose);
    if (ghost) {
        ghost->SetActive(shown);
        if (shown) {
            ghost->localPosition = {pose.x, 0, pose.z};
            ghost->localRotation = Quat::Euler(0, pose.yaw, 0);
        }
    }
}

void DriftGhost::Begin(int place)
{
    recording = true;
    // Kept apart from mission->Levels, which moves on after a win; the run must be stored under
    // the mission it was driven in.
    m_place = place;
    m_time = 0;
    m_nextSample = 0;
    m_run = {};
    // Room for the whole run at once, so sampling it allocates nothing while the mission is driven.
    const float seconds = mission && std::size_t(place) < mission->Timer.size() ? mission->Timer[std::size_t(place)] : 60;
    // A 60 second mission reserves about 608 poses; long ones stop at kMaxPoses.
    m_run.poses.reserve(std::min(GhostRun::kMaxPoses, std::size_t(std::clamp(seconds, 0.0f, 600.0f) / GhostRun::kStep) + 8));
    m_best = GhostRun::Parse(Store().GetString(keys::DriftGhost(place)));
    bestPoints = m_best.points;
    VehicleKit* kit = Kits().vehicles;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    if (GameObject* body = car ? car->Object() : nullptr) m_run.car = PlayerModel(*body);
    // The ghost wears the kept run's car, or the player's when that run did not say.
    const std::string& model = m_best.car.empty() ? m_run.car : m_best.car;
    if (ghost && dress && !model.empty() && model != m_dressedAs) {
        dress(*ghost, model);
        m_dressedAs = model;
    }
}

// A tie keeps the older run. Two poses are the least that At() can replay.
void DriftGhost::Finish()
{
    recording = false;
    if (ghost) ghost->SetActive(false);
    // Only a run that beats the kept one replaces it; a run with no drift is not a ghost worth racing.
    if (m_run.points > m_best.points && m_run.points > 0 && m_run.poses.size() > 1) {
        Store().SetString(keys::DriftGhost(m_place), m_run.Format());
        bestPoints = m_run.points;
    }
}

void DriftGhost::Describe(Describer& d)
{
    SG_FIELD(d, ghost);
    SG_FIELD(d, bestPoints);
    SG_FIELD(d, recording);
}

} // namespace sg
