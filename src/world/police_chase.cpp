#include "world/police_chase.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/kits/chase_camera.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/physics.h"

namespace sg {

namespace {
constexpr float kBackOffKmh = 30;
}

void PoliceChase::Update()
{
    VehicleKit* kit = Kits().vehicles;
    VehicleController* player = kit ? kit->PlayerVehicle() : nullptr;
    GameObject* target = player ? player->Object() : nullptr;
    if (!target) return;
    GameObject& self = gameObject();
    Vec3 to = target->Position() - self.Position();
    to.y = 0;
    const float distance = std::sqrt(to.x * to.x + to.z * to.z);
    if (distance < 1e-3f) return;
    const Vec3 dir = to * (1 / distance);
    const float dt = Time().deltaTime;
    if (backingOff) {
        if (distance >= backOffTo) {
            backingOff = false;
            speed = 0;
        } else {
            self.SetPosition(self.Position() - dir * (kBackOffKmh / 3.6f * dt));
        }
        return;
    }
    if (distance <= rammedAt) {
        backingOff = true;
        speed = 0;
        return;
    }
    speed = std::min(maxKmh, speed + accelerationKmh * dt);
    const float stepLength = std::min(speed / 3.6f * dt, distance - rammedAt * 0.5f);
    Vec3 next = self.Position() + dir * stepLength;
    next.y = 0;
    self.SetPosition(next);
    self.SetRotation(ChaseCamera::LookRotation(dir));
    if (auto* body = GetComponent<Rigidbody>()) body->velocity = dir * (speed / 3.6f);
}

void PoliceChase::Describe(Describer& d)
{
    SG_FIELD(d, maxKmh);
    SG_FIELD(d, accelerationKmh);
    SG_FIELD(d, rammedAt);
    SG_FIELD(d, backOffTo);
    SG_FIELD(d, speed);
    SG_FIELD(d, backingOff);
}

} // namespace sg
