/*
 * Builds a fixed set of drops as child objects and then moves those same objects every frame.
 * Awake scatters them through the box, and Update centres the box on the camera, lets the drops
 * fall and puts landed ones back at the top. Both take their random numbers from Next, whose fixed
 * starting seed repeats the same sequence for each new component.
 */
#include "world/weather_particles.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace sg {

float WeatherParticles::Next()
{
    // A small generator of its own: the look of the rain never touches the game's random stream.
    m_seed = m_seed * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly, so the result starts at 0 and stays below 1.
    return float(m_seed >> 8) / float(1u << 24);
}

void WeatherParticles::Awake()
{
    Scene& scene = gameObject().GetScene();
    m_drops.reserve(std::size_t(count));
    // Streaks lie along the way they fall.
    const Quat slant = Quat::AngleAxis(-std::atan2(wind, std::max(fallSpeed, 0.01f)) * 57.29578f, Vec3::Forward());
    for (int i = 0; i < count; ++i) {
        GameObject* drop = scene.CreateObject("Drop", &gameObject());
        drop->localPosition = {(Next() * 2 - 1) * halfSpan, Next() * height, (Next() * 2 - 1) * halfSpan};
        drop->localRotation = slant;
        drop->localScale = Vec3::One() * (minScale + (maxScale - minScale) * Next());
        auto* r = drop->AddComponent<MeshRenderer>();
        r->mesh.kind = shape;
        r->mesh.segments = 6;
        r->castShadows = false;
        r->mesh.size = size;
        r->materials.push_back(material);
        m_drops.push_back(drop);
    }
}

void WeatherParticles::Update()
{
    // The box follows the camera so the weather is always where the player looks.
    if (Camera* camera = GetEngine().FindObjectOfType<Camera>()) {
        Vec3 at = camera->gameObject().Position();
        at.y = 0;
        gameObject().localPosition = at;
    }
    // Count, slant and scale are fixed in Awake; fall speed, wind and drift are read here each
    // frame, so changing the wind later moves the drops without tilting them again.
    const float dt = Time().deltaTime;
    const float t = float(Time().time);
    for (std::size_t i = 0; i < m_drops.size(); ++i) {
        Vec3 p = m_drops[i]->localPosition;
        p.y -= fallSpeed * dt;
        p.x += wind * dt;
        // The index shifts the phase, so neighbouring flakes sway out of step.
        if (drift != 0) p.x += std::sin(t * 1.3f + float(i)) * drift * dt;
        if (p.x > halfSpan) p.x -= 2 * halfSpan;
        if (p.y < 0) {
            // Adding the height keeps the overshoot: a drop at -0.2 in an 18 m box restarts at
            // 17.8. New x and z values stop it from falling down the same column again.
            p.y += height;
            p.x = (Next() * 2 - 1) * halfSpan;
            p.z = (Next() * 2 - 1) * halfSpan;
        }
        m_drops[i]->localPosition = p;
    }
}

void WeatherParticles::Describe(Describer& d)
{
    SG_FIELD(d, count);
    SG_FIELD(d, fallSpeed);
    SG_FIELD(d, wind);
    SG_FIELD(d, drift);
}

} // namespace sg
