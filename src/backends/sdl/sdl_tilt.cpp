#include "backends/sdl/sdl_tilt.h"

#include <SDL.h>

#include <string>

#include "platform/log.h"

namespace sg {

SdlTilt::~SdlTilt()
{
    if (m_sensor) SDL_SensorClose(m_sensor);
}

bool SdlTilt::Read(Vec3& acceleration)
{
    if (!m_looked) {
        // Looked for once: a device does not grow an accelerometer while the game runs.
        m_looked = true;
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
            LogInfo("tilt", std::string("no sensors: ") + SDL_GetError());
            return false;
        }
        for (int i = 0; i < SDL_NumSensors() && !m_sensor; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) m_sensor = SDL_SensorOpen(i);
        if (!m_sensor) LogInfo("tilt", "no accelerometer");
    }
    float d[3];
    if (!m_sensor || SDL_SensorGetData(m_sensor, d, 3) != 0) return false;
    // The sensor measures in the device's own axes (upright portrait); the picture may be turned.
    switch (SDL_GetDisplayOrientation(0)) {
    case SDL_ORIENTATION_LANDSCAPE: acceleration = {-d[1], d[0], d[2]}; break;         // right side up
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED: acceleration = {d[1], -d[0], d[2]}; break; // left side up
    case SDL_ORIENTATION_PORTRAIT_FLIPPED: acceleration = {-d[0], -d[1], d[2]}; break;
    default: acceleration = {d[0], d[1], d[2]}; break;
    }
    return true;
}

} // namespace sg
