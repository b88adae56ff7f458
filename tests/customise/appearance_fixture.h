#pragma once
// A car model's appearance side on a bare car root, in a scene of a chosen build index: the
// paint, dirt and dashboard exactly as every roster model carries them, without the physics.

#include <functional>
#include <string>

#include "core/game_fixture.h"
#include "customise/car_custom.h"
#include "customise/color_preview.h"
#include "scenes/car_appearance.h"

namespace sg::test {

inline constexpr int kGarageScene = 1;
inline constexpr int kWorldScene = 2;

struct AppearanceFixture {
    GameFixture game;
    CarSpec spec;
    CarMaterials materials;
    CarCustom* car = nullptr;
    ColorPreview* paint = nullptr;
    /// Builds extra objects (parts) into the scene after the car.
    std::function<void(Scene&)> parts;

    explicit AppearanceFixture(std::string model = "Car_Test")
    {
        spec.name = std::move(model);
        materials = MakeCarMaterials(spec);
        for (int index : {kGarageScene, kWorldScene})
            game.engine.Scenes().Register(index, "scene" + std::to_string(index), [this](Scene& scene) {
                GameObject* root = scene.CreateObject(spec.name + "(Clone)");
                root->tag = "Car";
                DecorateCarAppearance(*root, CarModelParts{spec, materials, nullptr});
                car = root->GetComponent<CarCustom>();
                paint = root->GetComponent<ColorPreview>();
                if (parts) parts(scene);
            });
    }
    /// Loads the scene with a fresh copy of the car and lets it start.
    void Spawn(int buildIndex = kWorldScene, int frames = 1)
    {
        game.engine.LoadSceneNow(buildIndex);
        game.Frames(frames);
    }
    Material& Slot(int i) const { return *paint->previewGraphic[std::size_t(i)]; }
    static std::string Picture(const Material& m, std::string_view prop)
    {
        TexturePtr t = m.GetTexture(prop);
        return t ? t->name : "none";
    }
};

} // namespace sg::test
