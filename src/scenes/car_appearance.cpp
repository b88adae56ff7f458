#include "scenes/car_appearance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "core/keys.h"
#include "customise/car_custom.h"
#include "customise/color_preview.h"
#include "platform/engine.h"

namespace sg {
namespace {

constexpr int kDirtBodyStages = 11;
constexpr int kDirtLasticStages = 5;
constexpr int kMatcapCount = 6;

/// A repeatable value in 0..1 per pixel and seed, for the mottled dirt.
float Noise(int x, int y, int seed)
{
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

/// Smoothed noise: a few octaves of blocky noise, so the dirt comes in patches.
float Patches(int x, int y, int seed)
{
    float sum = 0, weight = 0;
    for (int cell = 16, w = 4; cell >= 2; cell /= 2, --w) {
        sum += Noise(x / cell, y / cell, seed + cell) * float(w);
        weight += float(w);
    }
    return sum / weight;
}

/// A dirt overlay: transparent when clean, more and darker cover with each stage. Lower rows
/// (the sills, the lower tyre wall) get dirty first.
TexturePtr Dirt(std::string name, int size, int stage, int stages, int seed)
{
    // Painted: a car shows one stage at a time.
    return Texture::Painted(std::move(name), size, size, [size, stage, stages, seed](Texture& t) {
        t.Fill(Color::Clear());
        if (stage == 0) return;
        const float amount = float(stage) / float(stages - 1);
        // Patches above the threshold are dirty; the threshold falls as the stages go up.
        const float threshold = 0.72f - amount * 0.62f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float low = float(y) / float(size - 1); // 0 top, 1 bottom
                const float cover = Patches(x, y, seed) * 0.75f + low * 0.25f;
                if (cover <= threshold) continue;
                const float a = Clamp01((cover - threshold) * 6.0f) * (0.45f + 0.4f * amount);
                const float speck = Noise(x, y, seed + 7) * 0.08f;
                t.SetPixel(x, y, {0.36f + speck, 0.29f + speck, 0.2f + speck, a});
            }
    });
}

float Distance(float ax, float ay, float bx, float by) { return std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by)); }

/// The gauge face: speedometer and rev counter dials with ticks and needles; lit, the ticks
/// glow and the dials get a soft backlight.
TexturePtr Gauges(bool lit)
{
    constexpr int kW = 128, kH = 64;
    auto t = std::make_shared<Texture>(lit ? "KillometrOn" : "KillometrOff", kW, kH);
    t->Fill({0.03f, 0.03f, 0.035f, 1});
    const Color tick = lit ? Color{1.0f, 0.95f, 0.85f, 1} : Color{0.35f, 0.35f, 0.37f, 1};
    const Color needle = lit ? Color{1.0f, 0.25f, 0.1f, 1} : Color{0.45f, 0.15f, 0.1f, 1};
    const float centres[2] = {32, 96};
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            for (float cx : centres) {
                const float cy = 32;
                const float r = Distance(float(x) + 0.5f, float(y) + 0.5f, cx, cy);
                if (r > 29) continue;
                const float angle = std::atan2(float(y) + 0.5f - cy, float(x) + 0.5f - cx);
                Color c = lit ? Color{0.05f + 0.1f * (1 - r / 29), 0.08f + 0.14f * (1 - r / 29), 0.12f + 0.2f * (1 - r / 29), 1}
                              : Color{0.06f, 0.06f, 0.07f, 1};
                if (r > 27) c = tick; // the bezel
                // Ticks every 30 degrees on the outer ring, except the gap at the bottom.
                const float deg = angle * 57.29578f;
                const bool inGap = deg > 45 && deg < 135;
                if (!inGap && r > 20 && r < 26 && std::fmod(std::abs(deg) + 3, 30.0f) < 6) c = tick;
                // The needle at rest, pointing down-left.
                const float nx = -0.64f, ny = 0.77f;
                const float along = (float(x) + 0.5f - cx) * nx + (float(y) + 0.5f - cy) * ny;
                const float across = std::abs((float(x) + 0.5f - cx) * ny - (float(y) + 0.5f - cy) * nx);
                if (along > -2 && along < 22 && across < 1.2f) c = needle;
                if (r < 3) c = tick;
                t->SetPixel(x, y, c);
            }
    return t;
}

/// The switch panel: a row of square buttons whose symbols glow green and amber when lit.
TexturePtr Switches(bool lit)
{
    constexpr int kW = 128, kH = 32, kButtons = 5;
    auto t = std::make_shared<Texture>(lit ? "DashboardOn" : "DashboardOff", kW, kH);
    t->Fill({0.08f, 0.08f, 0.09f, 1});
    for (int b = 0; b < kButtons; ++b) {
        const int x0 = 6 + b * 24, y0 = 6;
        const Color symbol = !lit ? Color{0.3f, 0.3f, 0.32f, 1} : b % 2 == 0 ? Color{0.3f, 1.0f, 0.4f, 1} : Color{1.0f, 0.7f, 0.15f, 1};
        for (int y = y0; y < y0 + 20; ++y)
            for (int x = x0; x < x0 + 20; ++x) {
                const bool edge = x == x0 || y == y0 || x == x0 + 19 || y == y0 + 19;
                const bool mark = Distance(float(x), float(y), float(x0) + 9.5f, float(y0) + 9.5f) < 4.5f;
                t->SetPixel(x, y, edge ? Color{0.18f, 0.18f, 0.2f, 1} : mark ? symbol : Color{0.12f, 0.12f, 0.13f, 1});
            }
    }
    return t;
}

/// A matcap: a lit sphere seen head on, in a tint, with a sharp highlight and a horizon line.
TexturePtr Matcap(int index)
{
    static const Color kTints[kMatcapCount] = {
        {0.85f, 0.87f, 0.9f, 1}, {0.95f, 0.78f, 0.4f, 1}, {0.45f, 0.65f, 1.0f, 1},
        {0.95f, 0.55f, 0.8f, 1}, {0.5f, 0.95f, 0.6f, 1},  {0.3f, 0.3f, 0.32f, 1},
    };
    constexpr int kSize = 64;
    auto t = std::make_shared<Texture>("Matcap" + std::to_string(index), kSize, kSize);
    const Color tint = kTints[index % kMatcapCount];
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = (float(x) + 0.5f) / kSize * 2 - 1, v = (float(y) + 0.5f) / kSize * 2 - 1;
            const float r2 = Clamp01(u * u + v * v);
            const float nz = std::sqrt(1 - r2);
            // Light from the upper left, a sky-above/ground-below split like a studio.
            const float diffuse = Clamp01(-0.5f * u - 0.6f * v + 0.62f * nz);
            const float spec = std::pow(Clamp01(-0.35f * u - 0.45f * v + 0.82f * nz), 40.0f);
            const float horizon = v > 0.05f ? 0.55f : 1.0f;
            const float l = (0.15f + 0.75f * diffuse) * horizon;
            t->SetPixel(x, y, {Clamp01(tint.r * l + spec), Clamp01(tint.g * l + spec), Clamp01(tint.b * l + spec), 1});
        }
    return t;
}

CarAppearancePictures BuildPictures()
{
    CarAppearancePictures p;
    for (int i = 0; i < kDirtBodyStages; ++i) p.dirtBody.push_back(Dirt("DirtBody" + std::to_string(i), 128, i, kDirtBodyStages, 11));
    for (int i = 0; i < kDirtLasticStages; ++i)
        p.dirtLastic.push_back(Dirt("DirtLastic" + std::to_string(i), 64, i, kDirtLasticStages, 29));
    p.gaugeOff = Gauges(false);
    p.gaugeOn = Gauges(true);
    p.switchesOff = Switches(false);
    p.switchesOn = Switches(true);
    for (int i = 0; i < kMatcapCount; ++i) p.matcaps.push_back(Matcap(i));
    return p;
}

GameObject* Box(GameObject& parent, std::string name, Vec3 position, Vec3 size, const MaterialPtr& material)
{
    GameObject* o = parent.GetScene().CreateObject(std::move(name), &parent);
    o->localPosition = position;
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh.kind = MeshKind::RoundedBox;
    r->mesh.size = size;
    r->mesh.radius = std::min({size.x, size.y, size.z}) * 0.2f;
    r->materials = {material};
    return o;
}

void SetFittingFlags(CarCustom& car, const CarSpec& spec)
{
    // Every model mounts every kind of catalogue part, save what its shape or equipment rules out.
    for (bool* flag : {&car.Hood, &car.Roof, &car.FLight, &car.BLight, &car.FBump, &car.BBump, &car.Side, &car.Exhaust,
                       &car.Spoiler, &car.Ring, &car.Grill, &car.Gages, &car.Steering, &car.BodyVinyl, &car.Mirror, &car.Emoji,
                       &car.Band, &car.FrontSeat, &car.BackSeat, &car.Aviz, &car.Rahnama, &car.Sardande, &car.Plak, &car.Aftabgir,
                       &car.AntenBak, &car.LWire, &car.Decorative, &car.Pedal, &car.WindowVinyl, &car.Killometr, &car.Zabt})
        *flag = true;
    car.Spoiler = spec.style != BodyStyle::Van && spec.style != BodyStyle::Pickup;
    car.Roof = spec.style != BodyStyle::Pickup;
    car.BackSeat = spec.style != BodyStyle::Coupe && spec.style != BodyStyle::Sports && spec.style != BodyStyle::Pickup;
    car.PoliceLight = spec.Siren || spec.SirenRoof;
}

} // namespace

const CarAppearancePictures& CarPictures()
{
    static const CarAppearancePictures kPictures = BuildPictures();
    return kPictures;
}

void DecorateCarAppearance(GameObject& root, const CarModelParts& parts)
{
    const CarMaterials& m = parts.materials;
    const CarAppearancePictures& pictures = CarPictures();

    GameObject* low = root.FindChild(car_anchor::kInterior);
    GameObject* detail = root.FindChild(car_anchor::kInteriorDetail);
    // The switch panel stands on the dash's face over the centre stack, facing the driver.
    if (GameObject* dash = root.FindChild(car_anchor::kDashboard)) {
        GameObject* panel = Box(*dash, "DashboardBtns", {0, -0.06f, -0.129f}, {0.2f, 0.045f, 0.01f}, m.dashboardBtns);
        panel->GetComponent<MeshRenderer>()->mesh.kind = MeshKind::Box;
    }

    auto* car = root.AddComponent<CarCustom>();
    car->DashboardMat = m.dashboard;
    car->DashboardBtns = m.dashboardBtns;
    car->DashboardOff = pictures.switchesOff;
    car->DashboardOn = pictures.switchesOn;
    car->KillometrOff = pictures.gaugeOff;
    car->KillometrOn = pictures.gaugeOn;
    car->Interior = detail;
    car->InteriorLow = low;
    car->DirtBody = pictures.dirtBody;
    car->DirtLastic = pictures.dirtLastic;
    car->RingMat = m.ring;
    car->BodyMat = m.body;
    car->GlassMat = m.glass;
    car->GlassMatIn = m.glassIn;
    car->LasticMat = m.tyre;
    car->LWireMat = m.lightWire;
    car->FrontLightMat = m.frontLight;
    car->BackLightMat = m.backLight;
    car->Killometer = m.killometer;
    car->HoodCam = root.FindChild(car_anchor::kHoodCam);
    car->GarageCameraPos = root.FindChild(car_anchor::kGarageCameraPos);
    car->SeatCameraPos = root.FindChild(car_anchor::kSeatCameraPos);
    car->Smoke = root.FindChild(car_anchor::kSmoke);
    car->UnderLight = root.FindChild(car_anchor::kUnderLight);
    car->Trunk = root.FindChild(car_anchor::kTrunk);
    car->TrunkOpen = root.FindChild(car_anchor::kTrunkOpen);
    car->TrunkClose = root.FindChild(car_anchor::kTrunkClose);
    // A lamp lights the open trunk; hatches and vans carry the rear plate on the lid.
    if (car->Trunk) {
        GameObject* lamp = root.GetScene().CreateObject("TrunkLight", &root);
        lamp->localPosition = car->Trunk->localPosition + Vec3{0, -0.1f, 0};
        auto* light = lamp->AddComponent<Light>();
        light->type = Light::Type::Point;
        light->range = 2;
        light->intensity = 0.8f;
        lamp->SetActive(false);
        car->TrunkScript = lamp;
    }
    car->TrunkPlate = parts.spec.style == BodyStyle::Hatch || parts.spec.style == BodyStyle::Van;
    car->PlateScript = root.FindDescendant("PlatePart");
    car->FLName = keys::FrontSpacer(parts.spec.name);
    car->RName = keys::RearSpacer(parts.spec.name);
    SetFittingFlags(*car, parts.spec);
    // A fresh car shows its dashboard unlit.
    car->DashOff();

    auto* paint = root.AddComponent<ColorPreview>();
    for (const MaterialPtr& slot : m.PaintSlots()) {
        paint->previewGraphic.push_back(slot);
        paint->Red.push_back(slot->name + "Red");
        paint->Green.push_back(slot->name + "Green");
        paint->Blue.push_back(slot->name + "Blue");
    }
    paint->MaterialReflect = pictures.matcaps;
}

} // namespace sg
