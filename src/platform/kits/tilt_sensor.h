#pragma once
// The device's accelerometer, for steering by turning the phone like a wheel.

#include <cmath>

#include "platform/math.h"

namespace sg {

class TiltSensor {
public:
    virtual ~TiltSensor() = default;
    /// The acceleration the device measures, gravity included, in m/s^2 and in the axes of the
    /// picture as the player sees it: x to its right, y up it, z out of the screen. At rest it points
    /// up, away from the ground. False when the device has no accelerometer.
    virtual bool Read(Vec3& acceleration) = 0;
};

/// How far the picture is turned clockwise from level, in degrees (-180..180), for a measured
/// acceleration `a` (as TiltSensor::Read gives it): turning the phone like a wheel to the right
/// gives a positive angle, whatever its lean towards the player.
inline float ScreenRollDegrees(Vec3 a) { return std::atan2(-a.x, a.y) * 57.29578f; }

/// A device held still at an angle (headless runs and tests), or one without a sensor.
class FixedTilt : public TiltSensor {
public:
    bool Read(Vec3& acceleration) override
    {
        if (present) acceleration = value;
        return present;
    }
    /// Holds the phone upright, turned `degrees` clockwise.
    void Hold(float degrees)
    {
        const float r = degrees / 57.29578f;
        present = true;
        value = {-std::sin(r) * 9.81f, std::cos(r) * 9.81f, 0};
    }
    bool present = false;
    Vec3 value{0, 9.81f, 0};
};

} // namespace sg
