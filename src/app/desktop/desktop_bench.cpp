/*
 * Measures the driving scene in a real window and prints what a frame costs in time and memory. A
 * measurement starts with Drive, which writes the settings, reloads the world and holds the
 * pedals; a short DesktopRuntime::Bench call whose costs are dropped comes next, and a longer one
 * fills the FrameCosts that Report prints. The settings must be in the store before the load, and
 * extra buildings must be added after it, because the load starts a new world. ReportMemory works
 * separately, from the process's own memory map.
 */
#include "app/desktop/desktop_bench.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <map>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>

#include "app/desktop/desktop_runtime.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "core/keys.h"
#include "settings/setting.h"
#include "world/car_controller.h"

namespace sg {
namespace {

constexpr int kWorldScene = 2;
constexpr int kWarmUpFrames = 30;
constexpr int kGridSide = 20; // 400 buildings, as many as a city district in view

// The times arrive already averaged per frame, while draw calls and triangles are those of the
// last frame. The other threads' CPU time is not measured directly: it is what remains of the
// process time after the frame thread's share is taken off.
void Report(std::ostream& out, const std::string& what, const FrameCosts& c)
{
    char line[800];
    std::snprintf(line, sizeof line,
                  "bench: %s, %dx%d: %d frames in %.2f s = %.1f fps (%d draw calls, %d triangles, %d shadow calls a frame, "
                  "still shadows drawn in %d frames, %d shader programs)\n"
                  "  per frame: game %.3f ms, scene walk %.3f ms, interface %.3f ms -> own code %.3f ms;\n"
                  "             draw calls into the driver %.3f ms, copy and swap %.3f ms; process CPU %.3f ms\n"
                  "             CPU of the frame's thread %.3f ms, of the driver's other threads %.3f ms\n",
                  what.c_str(), c.width, c.height, c.frames, c.seconds, c.Fps(), c.drawCalls, c.triangles, c.shadowDrawCalls, c.stillShadowFrames, c.programs, c.engineMs,
                  c.prepareMs, c.uiMs, c.OwnCpuMs(), c.submitMs, c.presentMs, c.processCpuMs,
                  c.threadCpuMs, c.processCpuMs - c.threadCpuMs);
    out << line;
}

// Resident memory of this process by what is mapped: the GL driver's libraries, other libraries,
// and anonymous memory (heap, the software rasteriser's buffers and textures), in MiB.
void ReportMemory(std::ostream& out, const char* when)
{
    // Systems without this Linux file get no memory report, and the benchmark carries on.
    std::ifstream smaps("/proc/self/smaps");
    if (!smaps) return;
    std::map<std::string, double> groups;
    // With an error code the link lookup does not throw; on failure the program path stays empty
    // and matches no mapping, since unnamed mappings are sorted out earlier.
    std::error_code failed;
    const std::string program = std::filesystem::read_symlink("/proc/self/exe", failed).string();
    // The group is carried from a mapping's header to the "Rss:" line that follows it, so memory
    // is always booked to the header last read.
    std::string line, group = "other";
    double total = 0;
    while (std::getline(smaps, line)) {
        std::istringstream in(line);
        std::string first;
        in >> first;
        if (first == "Rss:") {
            double kb = 0;
            in >> kb;
            groups[group] += kb / 1024;
            total += kb / 1024;
            continue;
        }
        // Otherwise a mapping's header: "start-end perms offset dev inode [path]".
        if (first.find('-') == std::string::npos || first.back() == ':') continue;
        std::string perms, offset, dev, inode, path;
        in >> perms >> offset >> dev >> inode;
        // Taking the rest of the line keeps paths with spaces whole. For an anonymous mapping
        // there is nothing but blanks, and the erase leaves an empty path.
        std::getline(in, path);
        path.erase(0, path.find_first_not_of(' '));
        // The order of these tests matters: "[heap]" also starts with a bracket, and driver
        // libraries also contain ".so", so the narrower tests come first. A path ending in
        // "/libLLVM.so" is listed as "GL driver code (libLLVM.so)".
        if (path.empty() || path == "[heap]") group = "heap and anonymous (driver buffers, textures, game objects)";
        else if (path.find("LLVM") != std::string::npos || path.find("gallium") != std::string::npos ||
                 path.find("dri") != std::string::npos || path.find("libGL") != std::string::npos)
            group = "GL driver code (" + path.substr(path.rfind('/') + 1) + ")";
        else if (path[0] == '[') group = "stack and kernel pages";
        else if (path.find(".so") != std::string::npos) group = "other libraries";
        else if (path.find("SYSV") != std::string::npos) group = "the window's picture, shared with the display server";
        else if (path == program) group = "the game's own code";
        else group = "other files (the driver's shader cache index, locale)";
    }
    char head[160];
    // Large blocks that malloc maps on their own are counted in hblkhd, not in uordblks, so both
    // are added for the memory in use.
    const struct mallinfo2 heap = mallinfo2();
    std::snprintf(head, sizeof head, "memory %s: %.1f MiB resident; the heap holds %.1f MiB in use, %.1f MiB free\n", when, total,
                  double(heap.uordblks + heap.hblkhd) / 1048576.0, double(heap.fordblks) / 1048576.0);
    out << head;
    for (const auto& [name, mib] : groups) {
        // Small groups are left out of the list but remain in the total, so the lines can add up
        // to less than the headline.
        if (mib < 0.5) continue;
        std::snprintf(head, sizeof head, "  %6.1f MiB  ", mib);
        out << head << name << "\n";
    }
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
            // Heights run from 6 to 26 in steps of 5. For x = 1 and z = 2, 33 % 5 is 3, which
            // gives 21.
            const float height = 6.0f + float((x * 7 + z * 13) % 5) * 5.0f;
            const float side = x < kGridSide / 2 ? -1.0f : 1.0f;
            // Columns 0 to 9 stand left of the road and 10 to 19 right of it. Column 12 gets 14 +
            // 2 * 18 = 50; the nearest centres at 14, with boxes 12 wide, leave 8 free on either
            // side of the middle.
            b->localPosition = {side * (14.0f + float(x % (kGridSide / 2)) * 18.0f), height / 2, float(z) * 18.0f - 60};
            auto* r = b->AddComponent<MeshRenderer>();
            r->mesh.kind = MeshKind::Box;
            r->mesh.size = {12, height, 12};
            r->materials.push_back(walls[(x + z) % 4]);
        }
}

// The player drives: full throttle with a slight turn, so the view, the car and its shadow move
// every frame as they do in play. A fresh world each time, so every run drives the same road; the
// quality comes from the settings, as in play.
void Drive(Engine& engine, int quality, bool shadows)
{
    engine.Store().SetInt(std::string(keys::kShadows), shadows ? 1 : 0);
    engine.Store().SetInt(std::string(Setting::kQualityKey), quality);
    engine.Store().SetInt(std::string(keys::kGO), 1);
    engine.LoadSceneNow(kWorldScene);
    // Bench does not feed the devices into the engine, so its loop does not overwrite these axes
    // with the real keyboard.
    engine.input.SetAxis(car_input::kThrottle, 1);
    engine.input.SetAxis(car_input::kSteer, 0.15f);
}

} // namespace

int RunDesktopBench(Engine& engine, DesktopRuntime& desktop, int frames, int onlyQuality, std::ostream& out)
{
    // A fixed step moves the game equally far per frame on a fast and a slow machine, which keeps
    // the runs comparable.
    const float dt = 1.0f / 60.0f;
    Drive(engine, 2, true);
    // The driver's name is filled in while drawing, so some frames have to be played before it can
    // be printed.
    out << "bench: " << desktop.Bench(engine, kWarmUpFrames, dt).driver << "\n";
    const char* levels[] = {"low", "medium", "high"};
    for (int level = 0; level < 3; ++level) {
        if (onlyQuality >= 0 && level != onlyQuality) continue;
        Drive(engine, level, true);
        desktop.Bench(engine, kWarmUpFrames, dt);
        Report(out, std::string("driving, shadows on, quality ") + levels[level], desktop.Bench(engine, frames, dt));
        ReportMemory(out, (std::string("in the world, quality ") + levels[level]).c_str());
    }
    // A single chosen level ends here, without the comparison runs below.
    if (onlyQuality >= 0) return 0;
    Drive(engine, 2, false);
    desktop.Bench(engine, kWarmUpFrames, dt);
    Report(out, "driving, shadows off, quality high", desktop.Bench(engine, frames, dt));
    Drive(engine, 2, true);
    // The buildings go into the world just loaded, and the warm-up after this draws them before
    // anything is measured.
    if (Scene* scene = engine.ActiveScene()) AddDistrict(*scene);
    desktop.Bench(engine, kWarmUpFrames, dt);
    Report(out, "driving + 400 buildings, shadows on, quality high", desktop.Bench(engine, frames, dt));
    ReportMemory(out, "after the 400 buildings");
    return 0;
}

} // namespace sg
