/*
 * Turns the stored time-of-day value into the look of the scene. SetDayNight picks a row of the
 * preset table and writes sky, light, glow, reflection and colour grade, then has setMat swap
 * textures and weather objects, and a delayed CarReflect reloads the player car's paint. Traffic
 * is handled apart: FindTraffic looks for its holder after a delay and SetTraffic shows or hides
 * it. Values come from the store, so a caller stores first and calls afterwards. Materials are
 * edited in place, which is why each preset also writes the dark values.
 */
#include "world/day_night.h"

#include <string>

#include "core/keys.h"
#include "customise/car_custom.h"
#include "platform/engine.h"
#include "platform/kits/traffic.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/scene.h"

namespace sg {

namespace {

// Optional scene objects may be null and are then skipped.
void Show(GameObject* o, bool visible)
{
    if (o) o->SetActive(visible);
}

// One row per stored value. The member pointers let one constant table serve any instance,
// resolved through this->*. The texture set uses setMat's own numbering, not the stored value:
// stored 0 uses set 4 and stored 1 uses set 1. The amount is the strength of the colour grade.
struct Preset {
    MaterialPtr DayNight::*sky;
    MaterialPtr DayNight::*light;
    bool glow;
    float amount;
    int textureSet;
    MaterialPtr DayNight::*base;
};

// By stored value: day, night, noon, afternoon, rain, snow.
const Preset kPresets[] = {
    {&DayNight::SkyDay, &DayNight::DayLight, false, 0.5f, 4, &DayNight::_dayMaterial},
    {&DayNight::SkyNight, &DayNight::NightLight, true, 0.1f, 1, &DayNight::_dayMaterial},
    {&DayNight::SkyNoon, &DayNight::NoonLight, false, 0.1f, 2, &DayNight::_dayMaterial},
    {&DayNight::SkyAfterNoon, &DayNight::AfterNoonLight, false, 0.8f, 6, &DayNight::_dayMaterial},
    {&DayNight::SkyRain, &DayNight::RainLight, false, 0.8f, 5, &DayNight::_rainMaterial},
    {&DayNight::SkySnow, &DayNight::SnowLight, false, 0.4f, 3, &DayNight::_snowMaterial},
};

// A row index in the table above, so it must move with the rain row if rows are reordered.
constexpr int kRainPreset = 4;

// Overwrites only the properties the source has; others on the target stay. Whatever is neither a
// colour nor a float goes to SetTexture, so a new kind of property needs its own branch.
void CopyProperties(const Material& from, Material& to)
{
    for (const auto& property : from.Properties()) {
        const auto& name = property.first;
        std::visit([&to, &name](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, Color>) to.SetColor(name, v);
            else if constexpr (std::is_same_v<V, float>) to.SetFloat(name, v);
            else to.SetTexture(name, v);
        }, property.second);
    }
}

// An amount of 0 gives the neutral value and 1 the full grade.
float Blend(float neutral, float graded, float amount) { return neutral + (graded - neutral) * amount; }

} // namespace

void DayNight::Start()
{
    SetDayNight();
    Invoke("FindTraffic", kTrafficDelay);
}

// The pools' alpha lives in the materials, so it is cleared here to keep a night's value from
// staying in them after this component is gone.
void DayNight::OnDestroy()
{
    for (const MaterialPtr& m : NightPools) {
        Color c = m->color();
        c.a = 0;
        m->SetMainColor(c);
    }
}

// The search may find nothing; SetTraffic then asks the kit.
void DayNight::FindTraffic()
{
    Traffic = Find(TrafficKit::kHolderName);
    SetTraffic();
}

void DayNight::SetTraffic()
{
    GameObject* holder = Traffic.get();
    // A hidden holder is not found by name; the kit knows it either way.
    if (!holder && Kits().traffic) holder = Kits().traffic->Holder();
    if (!holder) return;
    // The holder is remembered so that a later call can show it again after it was hidden.
    Traffic = holder;
    holder->SetActive(Store().GetInt(keys::kTSetting) == 0);
}

void DayNight::SetDayNight()
{
    const int value = Store().GetInt(keys::kDayNight);
    // Only 0 to 5 have a row; any other value leaves the present look as it is.
    if (value < 0 || value >= int(std::size(kPresets))) return;
    const Preset& p = kPresets[value];
    RenderSettings& rs = gameObject().GetScene().renderSettings;
    // Each part is applied only if its material is set, so a preset with no sky still changes the
    // light.
    if (const Material* sky = (this->*p.sky).get()) {
        rs.skyTop = sky->GetColor("_SkyTop");
        rs.skyHorizon = sky->GetColor("_SkyHorizon");
        if (sky->HasProperty("_FogColor")) rs.fogColor = sky->GetColor("_FogColor");
    }
    if (const Material* light = (this->*p.light).get()) {
        if (ZoneLigth) ZoneLigth->color = light->color();
        // The light's colour is the fallback for the ambient light; an _Ambient property, read
        // last, replaces it.
        rs.ambientLight = light->color();
        if (light->HasProperty("_Intensity") && ZoneLigth) ZoneLigth->intensity = light->GetFloat("_Intensity");
        if (light->HasProperty("_Ambient")) rs.ambientLight = light->GetColor("_Ambient");
    }
    if (CityMaterials.size() > 1) CityMaterials[1]->SetColor("_EmissionColor", p.glow ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1});
    // The emission is overwritten with black by day, so the lit colour is kept in a separate
    // property and copied back at night. The pools do the same with _NightAlpha.
    for (const MaterialPtr& m : WindowGlow) m->SetColor("_EmissionColor", p.glow ? m->GetColor("_GlowColor") : Color{0, 0, 0, 1});
    for (const MaterialPtr& m : NightPools) {
        Color c = m->color();
        c.a = p.glow ? m->GetFloat("_NightAlpha") : 0;
        m->SetMainColor(c);
    }
    // A list shorter than the table leaves the previous reflection in place.
    if (std::size_t(value) < Reflects.size()) rs.reflectionCube = Reflects[std::size_t(value)];
    if (Camera* camera = _camera ? _camera->GetComponent<Camera>() : nullptr; camera && std::size_t(value) < _luts.size()) {
        // The player's effect switch stays theirs: only the grade changes.
        const ColorLookup& grade = _luts[std::size_t(value)];
        ColorLookup& look = *camera->colorLookup;
        // Adjustments are offsets (0 changes nothing), blended in by the preset's amount.
        look.saturation = Blend(0, grade.saturation, p.amount);
        look.brightness = Blend(0, grade.brightness, p.amount);
        look.contrast = Blend(0, grade.contrast, p.amount);
    }
    setMat(p.textureSet);
    // Copied after setMat, so where both write the same property of the first city material, the
    // base material wins.
    if (const Material* base = (this->*p.base).get(); base && !CityMaterials.empty()) CopyProperties(*base, *CityMaterials[0]);
    // No other preset dries the ground: it stays shiny until the materials are loaded again.
    if (value == kRainPreset)
        for (const MaterialPtr& ground : GroundMaterials) ground->SetFloat("_Metallic", kWetMetallic);
    Invoke("CarReflect", kReflectDelay);
}

// An unknown set returns before anything is touched. The flags start as a clear day, and each case
// states only what differs from it.
void DayNight::setMat(int set)
{
    const std::vector<TexturePtr>* textures = nullptr;
    bool flares = false, light = true, rain = false, snow = false;
    switch (set) {
    case 1: textures = &nightTextures; flares = true; light = false; break;
    case 2: textures = &autumnTextures; break;
    case 3: textures = &_snowTextures; light = false; snow = true; break;
    case 4: textures = &dayTextures; break;
    case 5: textures = &_rainTextures; light = false; rain = true; break;
    case 6: textures = &_redTextures; break;
    default: return;
    }
    // Stops at the shorter list: with four materials and three textures, the fourth keeps its old
    // one.
    for (std::size_t i = 0; i < CityMaterials.size() && i < textures->size(); ++i) CityMaterials[i]->SetMainTexture((*textures)[i]);
    Show(_nightFlare, flares);
    // Night, snow and rain switch the zone light's object off, so the colour SetDayNight gave it
    // does not show until a brighter preset returns.
    if (ZoneLigth) ZoneLigth->gameObject().SetActive(light);
    Show(_rain, rain);
    Show(_snow, snow);
}

// Follows kit, player vehicle, object and paint component in turn and does nothing if a link is
// missing.
void DayNight::CarReflect()
{
    VehicleKit* kit = Kits().vehicles;
    VehicleController* car = kit ? kit->PlayerVehicle() : nullptr;
    GameObject* object = car ? car->Object() : nullptr;
    if (CarCustom* paint = object ? object->GetComponentInChildren<CarCustom>(true) : nullptr) paint->Load();
}

void DayNight::Describe(Describer& d)
{
    SG_FIELD(d, ZoneLigth);
    SG_FIELD(d, _nightFlare);
    SG_FIELD(d, _rain);
    SG_FIELD(d, _snow);
    d.Computed("Traffic", [this] { return FieldValue(Traffic.get()); });
    SG_FIELD(d, _camera);
    // These values are read back from the materials and render settings at each request, so they
    // show what was really applied, with a plain fallback where a list is too short.
    d.Computed("metallic", [this]() -> FieldValue { return GroundMaterials.empty() ? 0.0f : GroundMaterials[0]->GetFloat("_Metallic"); });
    d.Computed("glow", [this]() -> FieldValue {
        return CityMaterials.size() > 1 ? CityMaterials[1]->GetColor("_EmissionColor") : Color{};
    });
    d.Computed("cityTexture", [this]() -> FieldValue {
        const TexturePtr t = CityMaterials.empty() ? nullptr : CityMaterials[0]->mainTexture();
        return t ? t->name : std::string();
    });
    d.Computed("skyTop", [this]() -> FieldValue { return gameObject().GetScene().renderSettings.skyTop; });
    d.Computed("ambient", [this]() -> FieldValue { return gameObject().GetScene().renderSettings.ambientLight; });
    d.Computed("saturation", [this]() -> FieldValue {
        Camera* camera = _camera ? _camera->GetComponent<Camera>() : nullptr;
        return camera ? camera->colorLookup->saturation : 0.0f;
    });
    SG_OP(d, SetDayNight);
    SG_OP(d, SetTraffic);
    SG_OP(d, setMat);
    SG_OP(d, CarReflect);
    SG_OP(d, FindTraffic);
}

} // namespace sg
