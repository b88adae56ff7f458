#pragma once
// A police car of a mission's police group: finds its way to the player's car along the road
// network (shortest way over the lanes, planned again every second), drives straight at it once
// close, rams it, backs off and comes again. Where a physics backend simulates bodies it drives its
// body by forces, so buildings and cars stop it; otherwise it moves itself along the same way.

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/object_ref.h"

namespace sg {

class RoadNetwork;

class PoliceChase : public Component {
    SG_COMPONENT(PoliceChase)
public:
    /// Top speed of the chase, km/h.
    float maxKmh = 85;
    /// Speed gained per second, km/h.
    float accelerationKmh = 40;
    /// Distance at which the car has reached the player and backs off, metres.
    float rammedAt = 2.5f;
    /// Distance it backs off to before it comes again, metres.
    float backOffTo = 14;
    /// Distance within which it leaves the roads and drives straight at the player, metres.
    float directWithin = 22;
    /// Current speed, km/h.
    float speed = 0;
    /// Backing off after a ram.
    bool backingOff = false;
    /// Lanes left on the planned way to the player.
    int PathLength() const { return int(m_path.size() - std::min(m_path.size(), m_at)); }

    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Describe(Describer& d) override;

private:
    /// Where to head for now: a point ahead on the planned way, or the player.
    Vec3 Aim(const Vec3& self, const Vec3& heading, const Vec3& target, float distance);
    void Plan(const Vec3& self, const Vec3& heading, const Vec3& target);
    void Move(const Vec3& aim, float wantKmh, bool reverse);

    Ref<RoadNetwork> m_net;
    std::vector<int> m_path;
    std::size_t m_at = 0;
    float m_sincePlan = 1e9f;
    float m_sinceLook = 1e9f;
    bool m_clear = false;
    bool m_cornerAhead = false;
    Ref<GameObject> m_target; ///< the player's car as seen in this step

};

} // namespace sg
