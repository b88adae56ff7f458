#pragma once
// The device's accelerometer through SDL's sensors (a phone's; a desktop usually has none).

#include "platform/kits/tilt_sensor.h"

struct _SDL_Sensor;

namespace sg {

class SdlTilt : public TiltSensor {
public:
    SdlTilt() = default;
    SdlTilt(const SdlTilt&) = delete;
    SdlTilt& operator=(const SdlTilt&) = delete;
    ~SdlTilt() override;
    bool Read(Vec3& acceleration) override;

private:
    _SDL_Sensor* m_sensor = nullptr;
    bool m_looked = false;
};

} // namespace sg
