#pragma once
// The world's six time-of-day and weather presets, stored under "DayNight": day, night, noon,
// afternoon, rain and snow. Each sets the sky, the main light and the ambient light, the
// reflections, the camera's colour grade, the city's textures and glow, and the weather effects.
// The same component shows or hides the road traffic by "TSetting".

#include <vector>

#include "platform/component.h"
#include "platform/media.h"
#include "platform/object_ref.h"

namespace sg {

class Light;

class DayNight : public Component {
    SG_COMPONENT(DayNight)
public:
    static constexpr float kTrafficDelay = 2;
    static constexpr float kReflectDelay = 1;
    /// The ground's metallic value in the rain.
    static constexpr float kWetMetallic = 0.6f;

    /// The main light of the world; its colour follows the preset.
    Light* ZoneLigth = nullptr;
    /// Reflection of each preset, by preset value.
    std::vector<TexturePtr> Reflects;
    /// Night flares, rain effect, snow effect.
    GameObject* _nightFlare = nullptr;
    GameObject* _rain = nullptr;
    GameObject* _snow = nullptr;
    /// City materials whose textures follow the preset; 0 takes the base material's properties,
    /// 1 carries the night glow.
    std::vector<MaterialPtr> CityMaterials;
    /// Lit windows of the city: they glow in their "_GlowColor" when the street lamps do.
    std::vector<MaterialPtr> WindowGlow;
    /// Light thrown on the road (the cars' headlight pools): seen, at their "_NightAlpha", only
    /// when the street lamps glow; by day they would only pale the sunlit road.
    std::vector<MaterialPtr> NightPools;
    /// Road and ground materials, made shiny for rain.
    std::vector<MaterialPtr> GroundMaterials;
    /// Sky of each preset: colours "_SkyTop", "_SkyHorizon" and "_FogColor".
    MaterialPtr SkyDay, SkyNight, SkyNoon, SkyAfterNoon, SkyRain, SkySnow;
    /// Light colour of each preset (the material's colour).
    MaterialPtr DayLight, NightLight, NoonLight, AfterNoonLight, RainLight, SnowLight;
    /// Base material copied into city material 0.
    MaterialPtr _dayMaterial, _rainMaterial, _snowMaterial;
    /// One texture per city material for each texture set.
    std::vector<TexturePtr> dayTextures, nightTextures, autumnTextures, _redTextures, _rainTextures, _snowTextures;
    /// The traffic holder, found by name.
    Ref<GameObject> Traffic;
    /// The camera with the colour grade.
    GameObject* _camera = nullptr;
    /// The colour grade of each preset, by preset value; the preset's amount blends it in.
    std::vector<ColorLookup> _luts;

    /// Applies the stored preset again.
    void SetDayNight();
    /// Applies the stored traffic setting.
    void SetTraffic();
    /// Sets the city textures and the weather objects of texture set 1..6.
    void setMat(int set);
    /// Reloads the player car's paint so it reflects the new surroundings.
    void CarReflect();
    /// Finds the traffic holder and applies the traffic setting.
    void FindTraffic();

    void Start() override;
    /// The pools' material is shared with the garage's cars: leaving the world hides them again.
    void OnDestroy() override;
    void Describe(Describer& d) override;
};

} // namespace sg
