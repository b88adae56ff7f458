#pragma once
// The traffic kit: computer-driven cars on the city's roads, all under one holder object that the
// game hides to switch traffic off.

#include <string_view>

#include "platform/fwd.h"
#include "platform/object_ref.h"

namespace sg {

/// Implemented by a component on a traffic car's root that wants to know when the kit brings the
/// car back near the player: to the player it is a car that has just appeared. Called during the
/// kit's physics step, after the car has its new lane and place.
class TrafficCarHook {
public:
    virtual void BroughtBack() = 0;

protected:
    ~TrafficCarHook() = default;
};

class TrafficKit {
public:
    virtual ~TrafficKit() = default;
    /// Name of the holder object the kit creates in the scene.
    static constexpr std::string_view kHolderName = "TrafficHolder";
    /// The holder of every traffic car; null until the kit has created it and once its scene is gone.
    virtual Ref<GameObject> Holder() const = 0;
    /// Number of traffic cars under the holder.
    virtual int CarCount() const = 0;
    /// Sets a traffic car's current speed (km/h, held at 0 or more); the car then drives on as
    /// traffic does. False when the object is not one of the kit's cars.
    virtual bool SetCarSpeed(const GameObject& car, float kmh) = 0;
};

} // namespace sg
