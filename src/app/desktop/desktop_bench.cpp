#include "app/desktop/desktop_bench.h"

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "app/desktop/desktop_runtime.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace sg {
namespace {

constexpr int kWorldScene = 2;
constexpr int kWarmUpFrames = 30;
constexpr int kGridSide = 20; // 400 buildings, as many as a city district in view

void Report(std::ostream& out, const char* what, const FrameCosts& c)
{
    char line[512];
    std::snprintf(line, sizeof line,
                  "bench: %s, %dx%d: %d frames in %.2f s = %.1f fps (%d draw calls a frame)\n"
                  "  per frame: game %.3f ms, scene walk %.3f ms, interface %.3f ms -> own code %.3f ms;\n"
                  "             draw calls into the driver %.3f ms, copy and swap %.3f ms; process CPU %.3f ms\n",
                  what, c.width, c.height, c.frames, c.seconds, c.Fps(), c.drawCalls, c.engineMs, c.prepareMs, c.uiMs, c.OwnCpuMs(),
                  c.submitMs, c.presentMs, c.processCpuMs);
    out << line;
}

// A district of plain buildings around the road: shared materials, shadows on.
void AddDistrict(Scene& scene)
{
    std::shared_ptr<Material> walls[4];
    const Color colours[4] = {{0.7f, 0.68f, 0.6f, 1}, {0.5f, 0.55f, 0.62f, 1}, {0.78f, 0.5f, 0.42f, 1}, {0.6f, 0.62f, 0.5f, 1}};
    for (int i = 0; i < 4; ++i) {
        walls[i] = std::make_shared<Material>("BenchWall" + std::to_string(i));
        walls[i]->SetMainColor(colours[i]);
    }
    GameObject* district = scene.CreateObject("BenchDistrict");
    for (int x = 0; x < kGridSide; ++x)
        for (int z = 0; z < kGridSide; ++z) {
            GameObject* b = scene.CreateObject("Building", district);
            const float height = 6.0f + float((x * 7 + z * 13) % 5) * 5.0f;
            const float side = x < kGridSide / 2 ? -1.0f : 1.0f;
            b->localPosition = {side * (14.0f + float(x % (kGridSide / 2)) * 18.0f), height / 2, float(z) * 18.0f - 60};
            auto* r = b->AddComponent<MeshRenderer>();
            r->mesh.kind = MeshKind::Box;
            r->mesh.size = {12, height, 12};
            r->materials.push_back(walls[(x + z) % 4]);
        }
}

} // namespace

int RunDesktopBench(Engine& engine, DesktopRuntime& desktop, int frames, std::ostream& out)
{
    const float dt = 1.0f / 60.0f;
    engine.LoadSceneNow(kWorldScene);
    out << "bench: " << desktop.Bench(engine, kWarmUpFrames, dt).driver << "\n";
    Report(out, "world scene as built", desktop.Bench(engine, frames, dt));
    if (Scene* scene = engine.ActiveScene()) AddDistrict(*scene);
    desktop.Bench(engine, kWarmUpFrames, dt);
    Report(out, "world scene + 400 buildings", desktop.Bench(engine, frames, dt));
    return 0;
}

} // namespace sg
