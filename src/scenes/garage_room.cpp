#include "scenes/garage_room.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/game_object.h"
#include "platform/mesh_shapes.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "scenes/world_parts.h"

namespace sg::garage_room {
namespace {

constexpr Vec3 kUp{0, 1, 0};


float Noise(int x, int y, unsigned seed)
{
    unsigned h = 2166136261u ^ seed;
    for (unsigned v : {unsigned(x), unsigned(y)}) h = (h ^ v) * 16777619u, h ^= h >> 15;
    return float(h % 1000) / 1000.0f;
}

Color Shade(Color c, float k) { return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), 1}; }

Color Mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1}; }

// ---------------------------------------------------------------------------------------------
// Pictures.

/// Showroom tiles: 2 x 2 tiles of 0.6 m in charcoal and grey epoxy, a fine fleck, dark grout.
TexturePtr FloorPicture()
{
    constexpr int kSize = 128;
    auto t = std::make_shared<Texture>("Garage Floor", kSize, kSize);
    const Color light{0.3f, 0.31f, 0.33f, 1}, dark{0.23f, 0.24f, 0.26f, 1}, grout{0.12f, 0.12f, 0.13f, 1};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int tx = x / 64, ty = y / 64, ix = x % 64, iy = y % 64;
            if (ix == 0 || iy == 0 || ix == 63 || iy == 63) {
                t->SetPixel(x, y, grout);
                continue;
            }
            const Color base = (tx + ty) % 2 ? light : dark;
            const float fleck = Noise(x, y, 7);
            t->SetPixel(x, y, Shade(base, 0.94f + 0.1f * fleck + (fleck > 0.97f ? 0.25f : 0)));
        }
    return t;
}

/// Painted concrete blocks, 4 across and 8 high in 1.6 m, every other row offset by half a block.
TexturePtr WallPicture()
{
    constexpr int kSize = 128;
    auto t = std::make_shared<Texture>("Garage Wall", kSize, kSize);
    // A mid, slightly warm grey: the walls frame the car rather than outshine it under the lights.
    const Color block{0.5f, 0.49f, 0.47f, 1}, mortar{0.36f, 0.35f, 0.34f, 1};
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const int row = y / 16, shifted = (x + (row % 2) * 16) % kSize;
            const int col = shifted / 32;
            if (y % 16 < 2 || shifted % 32 < 2) {
                t->SetPixel(x, y, mortar);
                continue;
            }
            const float k = 0.9f + 0.14f * Noise(col, row, 3) + 0.04f * Noise(x, y, 5);
            t->SetPixel(x, y, Shade(block, k));
        }
    return t;
}

/// The props' picture: cells of 64 pixels, four a row.
enum Cell {
    Wood, Steel, Rubber, RedChest,
    Pegboard, Door, Hazard, Panel,
    PosterSunset, PosterGauge, PosterFlag, Cardboard,
    Drum, Housing, DarkSteel, CellCount
};
constexpr int kCell = 64, kColumns = 4;

template <class Paint> void PaintCell(Texture& t, Cell cell, Paint paint)
{
    const int x0 = (int(cell) % kColumns) * kCell, y0 = (int(cell) / kColumns) * kCell;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) t.SetPixel(x0 + x, y0 + y, paint(x, y, (float(x) + 0.5f) / kCell, (float(y) + 0.5f) / kCell));
}

TexturePtr PropsPicture()
{
    auto t = std::make_shared<Texture>("Garage Props", kCell * kColumns, kCell * ((CellCount + kColumns - 1) / kColumns));
    t->Fill({0.5f, 0.5f, 0.5f, 1});
    PaintCell(*t, Wood, [](int x, int y, float, float) {
        const float grain = std::sin(float(y) * 0.9f + std::sin(float(x) * 0.08f) * 3) * 0.5f + 0.5f;
        return Shade({0.62f, 0.45f, 0.28f, 1}, 0.85f + 0.15f * grain + 0.05f * Noise(x, y, 11));
    });
    PaintCell(*t, Steel, [](int x, int y, float, float) { return Shade({0.6f, 0.62f, 0.66f, 1}, 0.95f + 0.08f * Noise(x / 3, y, 13)); });
    PaintCell(*t, Rubber, [](int x, int y, float, float) {
        const bool tread = (x + y / 2) % 8 < 2;
        return Shade({0.09f, 0.09f, 0.1f, 1}, tread ? 0.7f : 1.0f + 0.1f * Noise(x, y, 17));
    });
    PaintCell(*t, RedChest, [](int x, int y, float, float v) {
        // Drawers with a steel handle each.
        const int drawer = y / 13;
        const bool seam = y % 13 == 0;
        const bool handle = y % 13 >= 5 && y % 13 <= 6 && x > 22 && x < 42 && drawer < 5;
        if (handle) return Color{0.8f, 0.8f, 0.82f, 1};
        return seam ? Color{0.25f, 0.04f, 0.04f, 1} : Shade({0.78f, 0.1f, 0.08f, 1}, 0.9f + 0.1f * v);
    });
    PaintCell(*t, Pegboard, [](int x, int y, float u, float v) {
        const Color board{0.72f, 0.62f, 0.46f, 1}, tool{0.22f, 0.24f, 0.27f, 1}, hole{0.3f, 0.25f, 0.18f, 1};
        // Spanners, a hammer and pliers hung on the board.
        for (int i = 0; i < 5; ++i) {
            const float cx = 0.12f + 0.085f * float(i), len = 0.22f + 0.04f * float(i);
            if (std::abs(u - cx) < 0.014f && v > 0.14f && v < 0.14f + len) return tool;
            if (std::hypot(u - cx, v - 0.12f) < 0.035f) return tool;
        }
        if (u > 0.62f && u < 0.66f && v > 0.15f && v < 0.62f) return Color{0.55f, 0.38f, 0.2f, 1};
        if (u > 0.56f && u < 0.72f && v > 0.12f && v < 0.2f) return tool;
        if (std::abs(u - 0.84f - (v - 0.4f) * 0.15f) < 0.018f && v > 0.15f && v < 0.6f) return Color{0.75f, 0.15f, 0.1f, 1};
        if (std::abs(u - 0.84f + (v - 0.4f) * 0.15f) < 0.018f && v > 0.15f && v < 0.6f) return Color{0.75f, 0.15f, 0.1f, 1};
        if (v > 0.72f && v < 0.9f && u > 0.1f && u < 0.9f && std::abs(u - 0.5f) > 0.02f) return Color{0.2f, 0.3f, 0.55f, 1};
        return x % 6 == 3 && y % 6 == 3 ? hole : board;
    });
    PaintCell(*t, Door, [](int x, int y, float, float) {
        const int rib = y % 6;
        const float k = rib == 0 ? 0.7f : rib == 1 ? 1.08f : 1.0f - 0.02f * float(rib);
        return Shade({0.5f, 0.52f, 0.55f, 1}, k * (0.97f + 0.04f * Noise(x / 4, y, 19)));
    });
    PaintCell(*t, Hazard, [](int x, int y, float, float) {
        return (x + y) % 16 < 8 ? Color{0.95f, 0.75f, 0.1f, 1} : Color{0.08f, 0.08f, 0.08f, 1};
    });
    PaintCell(*t, Panel, [](int x, int y, float, float v) {
        const bool seam = x < 2 || x > 61 || y < 2;
        return seam ? Color{0.14f, 0.16f, 0.2f, 1} : Shade({0.24f, 0.27f, 0.33f, 1}, 0.95f + 0.08f * v + 0.02f * Noise(x, y, 23));
    });
    PaintCell(*t, PosterSunset, [](int, int, float u, float v) {
        if (u < 0.06f || u > 0.94f || v < 0.05f || v > 0.95f) return Color{0.95f, 0.95f, 0.92f, 1};
        // A low coupe against a setting sun.
        const float body = 0.66f, roof = 0.57f;
        const bool wheel = std::hypot(u - 0.3f, v - 0.72f) < 0.06f || std::hypot(u - 0.72f, v - 0.72f) < 0.06f;
        const bool car = (v > body && v < 0.72f && u > 0.14f && u < 0.88f) || (v > roof && v <= body && u > 0.34f + (body - v) * 1.6f && u < 0.66f - (body - v) * 0.6f);
        if (car || wheel) return Color{0.07f, 0.05f, 0.1f, 1};
        if (v > 0.76f) return Color{0.18f, 0.1f, 0.22f, 1};
        if (std::hypot(u - 0.5f, v - 0.55f) < 0.2f) return Color{1.0f, 0.85f, 0.35f, 1};
        return Mix({0.35f, 0.15f, 0.45f, 1}, {0.98f, 0.45f, 0.2f, 1}, std::clamp(v / 0.7f, 0.0f, 1.0f));
    });
    PaintCell(*t, PosterGauge, [](int, int, float u, float v) {
        if (u < 0.06f || u > 0.94f || v < 0.05f || v > 0.95f) return Color{0.95f, 0.6f, 0.1f, 1};
        const float dx = u - 0.5f, dy = v - 0.5f, r = std::hypot(dx, dy);
        const float a = std::atan2(dy, dx);
        // The needle points up and right, into the red.
        const float needle = std::abs(dx * 0.8f + dy * 0.6f);
        if (r < 0.36f && needle < 0.015f && dx > -0.02f && dy < 0.02f) return Color{0.95f, 0.15f, 0.1f, 1};
        if (r < 0.04f) return Color{0.9f, 0.9f, 0.9f, 1};
        if (r > 0.33f && r < 0.4f && a < 1.1f) {
            const bool tick = std::fmod(a + 10, 0.39f) < 0.08f;
            if (tick) return a < -0.2f && a > -1.6f ? Color{0.95f, 0.2f, 0.1f, 1} : Color{0.95f, 0.95f, 0.95f, 1};
        }
        return r < 0.42f ? Color{0.1f, 0.11f, 0.14f, 1} : Color{0.16f, 0.2f, 0.3f, 1};
    });
    PaintCell(*t, PosterFlag, [](int x, int y, float u, float v) {
        if (u < 0.06f || u > 0.94f || v < 0.05f || v > 0.95f) return Color{0.1f, 0.1f, 0.1f, 1};
        if (v > 0.72f) return v > 0.8f && v < 0.88f && u > 0.15f && u < 0.85f ? Color{0.95f, 0.95f, 0.95f, 1} : Color{0.8f, 0.1f, 0.1f, 1};
        const int wave = int(std::sin(float(x) * 0.15f) * 2);
        return ((x / 8) + ((y + wave) / 8)) % 2 ? Color{0.95f, 0.95f, 0.95f, 1} : Color{0.05f, 0.05f, 0.05f, 1};
    });
    PaintCell(*t, Cardboard, [](int x, int y, float u, float) {
        if (std::abs(u - 0.5f) < 0.06f) return Color{0.78f, 0.66f, 0.45f, 1};
        return Shade({0.62f, 0.46f, 0.28f, 1}, 0.95f + 0.08f * Noise(x, y, 29));
    });
    PaintCell(*t, Drum, [](int, int y, float, float) {
        const bool band = y % 21 < 3;
        return band ? Color{0.08f, 0.2f, 0.45f, 1} : Color{0.12f, 0.32f, 0.68f, 1};
    });
    PaintCell(*t, Housing, [](int, int, float, float) { return Color{0.85f, 0.86f, 0.88f, 1}; });
    PaintCell(*t, DarkSteel, [](int x, int y, float, float) { return Shade({0.3f, 0.31f, 0.34f, 1}, 0.95f + 0.08f * Noise(x, y, 31)); });
    return t;
}

// ---------------------------------------------------------------------------------------------
// Shapes.

/// Maps the picture coordinates of vertices first..end (0..1 per face) into one cell, a little in
/// from its edges so the neighbouring cells do not bleed in.
void IntoCell(MeshData& m, std::uint32_t first, Cell cell)
{
    const float rows = float((CellCount + kColumns - 1) / kColumns);
    const float u0 = float(int(cell) % kColumns), v0 = float(int(cell) / kColumns);
    for (std::size_t i = first; i < m.vertices.size(); ++i) {
        float* uv = m.vertices[i].uv;
        uv[0] = (u0 + 0.04f + 0.92f * std::clamp(uv[0], 0.0f, 1.0f)) / float(kColumns);
        uv[1] = (v0 + 0.04f + 0.92f * std::clamp(uv[1], 0.0f, 1.0f)) / rows;
    }
}

std::uint32_t Start(const MeshData& m) { return std::uint32_t(m.vertices.size()); }

void Box(MeshData& m, Cell cell, const Vec3& centre, const Vec3& size)
{
    const std::uint32_t first = Start(m);
    AddBox(m, centre, size);
    IntoCell(m, first, cell);
}

/// A lathe standing up round (x, z): `profile` is (radius, height) pairs.
void Upright(MeshData& m, Cell cell, const std::vector<std::pair<float, float>>& profile, int sides, float x, float z)
{
    MeshData part;
    AddLathe(part, profile, sides, true);
    // The lathe turns round its x axis; stand it on y.
    const Quat turn = Quat::Euler(0, 0, 90);
    for (MeshVertex& v : part.vertices) {
        const Vec3 p = turn * Vec3{v.position[0], v.position[1], v.position[2]};
        const Vec3 n = turn * Vec3{v.normal[0], v.normal[1], v.normal[2]};
        v.position[0] = p.x + x, v.position[1] = p.y, v.position[2] = p.z + z;
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    }
    const std::uint32_t first = Start(m);
    Append(m, part);
    IntoCell(m, first, cell);
}

/// A wall seen from the room: `along` runs to the viewer's right, `out` into the room.
struct Wall {
    Vec3 origin; ///< the middle of the wall's foot
    Vec3 out;

    Vec3 Right() const { return kUp.Cross(out * -1.0f); }
    Vec3 At(float along, float y, float off) const { return origin + Right() * along + kUp * y + out * off; }
    /// A box standing against the wall: `w` along it, `h` high, `d` deep into the room.
    void Box(MeshData& m, Cell cell, float along, float y, float w, float h, float d, float off = 0) const
    {
        const Vec3 r = Right();
        const Vec3 size = std::abs(r.x) > 0.5f ? Vec3{w, h, d} : Vec3{d, h, w};
        garage_room::Box(m, cell, At(along, y + h * 0.5f, off + d * 0.5f), size);
    }
    /// A flat picture on the wall, `off` in front of it, its top row up.
    void Sheet(MeshData& m, Cell cell, float along, float y, float w, float h, float off) const
    {
        const Vec3 r = Right() * (w * 0.5f);
        const Vec3 top = At(along, y + h, off), bottom = At(along, y, off);
        const std::uint32_t first = Start(m);
        MeshBuilder(m).FlatQuad(top - r, top + r, bottom + r, bottom - r, out);
        IntoCell(m, first, cell);
    }
};

void Shelving(MeshData& m, const Wall& wall, float along, float width)
{
    const float depth = 0.5f, height = 2.4f;
    for (float s : {-1.0f, 1.0f}) {
        wall.Box(m, Steel, along + s * (width * 0.5f - 0.03f), 0, 0.05f, height, 0.05f, 0.02f);
        wall.Box(m, Steel, along + s * (width * 0.5f - 0.03f), 0, 0.05f, height, 0.05f, depth - 0.05f);
    }
    int k = 0;
    for (float y : {0.25f, 0.95f, 1.65f, 2.3f}) {
        wall.Box(m, Wood, along, y, width, 0.04f, depth);
        // Boxes and drums on each shelf but the top one, a different few on each.
        if (y > 2) break;
        for (int i = 0; i < 3; ++i, ++k) {
            const float at = along - width * 0.32f + float(i) * width * 0.3f;
            if (k % 4 == 3) continue;
            if (k % 3 == 1) {
                const Vec3 c = wall.At(at, 0, 0.25f);
                Upright(m, Drum, {{0.16f, y + 0.04f}, {0.16f, y + 0.5f}, {0.16f, y + 0.5f}, {0, y + 0.5f}}, 8, c.x, c.z);
            } else {
                const float h = 0.3f + 0.08f * float(k % 3);
                wall.Box(m, Cardboard, at, y + 0.04f, width * 0.24f, h, 0.4f, 0.05f);
            }
        }
    }
}

void ToolBoard(MeshData& m, const Wall& wall, float along, float width)
{
    wall.Sheet(m, Pegboard, along, 1.25f, width, 1.3f, 0.03f);
    wall.Box(m, Steel, along, 1.2f, width + 0.1f, 0.05f, 0.05f);
    wall.Box(m, Steel, along, 2.55f, width + 0.1f, 0.05f, 0.05f);
}

void Workbench(MeshData& m, const Wall& wall, float along, float width)
{
    const float depth = 0.7f;
    wall.Box(m, Wood, along, 0.86f, width, 0.06f, depth);
    wall.Box(m, Wood, along, 0.2f, width - 0.1f, 0.03f, depth - 0.1f, 0.05f);
    for (float s : {-1.0f, 1.0f})
        for (float d : {0.04f, depth - 0.1f}) wall.Box(m, DarkSteel, along + s * (width * 0.5f - 0.06f), 0, 0.06f, 0.86f, 0.06f, d);
    // A vice at one end and a toolbox on the top.
    wall.Box(m, DarkSteel, along + width * 0.38f, 0.92f, 0.16f, 0.14f, 0.2f, depth - 0.25f);
    wall.Box(m, RedChest, along - width * 0.25f, 0.92f, 0.5f, 0.22f, 0.28f, 0.15f);
}

void ToolChest(MeshData& m, const Wall& wall, float along)
{
    wall.Box(m, RedChest, along, 0.08f, 0.75f, 1.0f, 0.5f, 0.02f);
    wall.Box(m, DarkSteel, along, 1.08f, 0.78f, 0.04f, 0.52f, 0.01f);
    for (float s : {-1.0f, 1.0f}) wall.Box(m, Rubber, along + s * 0.3f, 0, 0.08f, 0.08f, 0.08f, 0.2f);
}

void TyreStack(MeshData& m, float x, float z, int count)
{
    for (int i = 0; i < count; ++i) {
        const float y = 0.24f * float(i);
        // Round the tread from the inside of the bottom wall to the inside of the top wall.
        Upright(m, Rubber,
                {{0.2f, y + 0.01f}, {0.3f, y}, {0.345f, y + 0.05f}, {0.35f, y + 0.12f}, {0.345f, y + 0.19f}, {0.3f, y + 0.24f}, {0.2f, y + 0.23f},
                 {0.2f, y + 0.23f}, {0.2f, y + 0.06f}},
                10, x + 0.015f * float(i % 2), z - 0.01f * float(i % 3));
    }
}

void RollerDoor(MeshData& m, const Wall& wall, float along, float width, float height)
{
    wall.Sheet(m, Door, along, 0, width, height, 0.02f);
    wall.Box(m, DarkSteel, along, height, width + 0.4f, 0.45f, 0.35f);
    for (float s : {-1.0f, 1.0f}) wall.Box(m, Hazard, along + s * (width * 0.5f + 0.1f), 0, 0.2f, height, 0.12f);
    // A hazard line on the floor where the door comes down, and the door's handle.
    const Vec3 r = wall.Right() * (width * 0.5f);
    const Vec3 a = wall.At(along, 0.006f, 0.3f), b = wall.At(along, 0.006f, 0.45f);
    const std::uint32_t first = Start(m);
    MeshBuilder(m).FlatQuad(a - r, a + r, b + r, b - r, kUp);
    IntoCell(m, first, Hazard);
    wall.Box(m, DarkSteel, along, 0.9f, 0.4f, 0.05f, 0.06f, 0.02f);
}

/// The inside of the room: four walls and the ceiling, in the block picture (1.6 m a repeat).
MeshData Shell()
{
    MeshData m;
    MeshBuilder b(m);
    const float h = kHalf, top = kHeight, tile = 1.6f;
    const Vec3 corners[] = {{-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}};
    for (int i = 0; i < 4; ++i) {
        const Vec3 a = corners[i], c = corners[(i + 1) % 4];
        const Vec3 in = (a + c) * (-0.5f / h);
        const float length = (c - a).Length() / tile, up = top / tile;
        const std::uint32_t v = b.Count();
        b.Vertex(a + kUp * top, in, 0, 0);
        b.Vertex(c + kUp * top, in, length, 0);
        b.Vertex(c, in, length, up);
        b.Vertex(a, in, 0, up);
        b.Quad(v, v + 1, v + 2, v + 3, in);
    }
    // The ceiling takes the mortar's lighter grey from one spot of the picture.
    const std::uint32_t v = b.Count();
    for (const Vec3& c : corners) b.Vertex(c + kUp * top, {0, -1, 0}, 0.5f / 128, 0.5f / 128);
    b.Quad(v, v + 1, v + 2, v + 3, {0, -1, 0});
    return m;
}

/// The floor inside the room, the tiles 0.6 m square.
MeshData FloorShape()
{
    MeshData m;
    MeshBuilder b(m);
    const float h = kHalf, repeat = h * 2 / 1.2f;
    const std::uint32_t v = b.Count();
    b.Vertex({-h, 0, h}, kUp, 0, 0);
    b.Vertex({h, 0, h}, kUp, repeat, 0);
    b.Vertex({h, 0, -h}, kUp, repeat, repeat);
    b.Vertex({-h, 0, -h}, kUp, 0, repeat);
    b.Quad(v, v + 1, v + 2, v + 3, kUp);
    return m;
}

constexpr float kTurntableRadius = 3;

/// Everything along the walls, and the turntable's rim and light housings, in the props picture.
MeshData Props()
{
    MeshData m;
    const float h = kHalf;
    const Wall left{{-h, 0, 0}, {1, 0, 0}}, back{{0, 0, h}, {0, 0, -1}}, right{{h, 0, 0}, {-1, 0, 0}}, front{{0, 0, -h}, {0, 0, 1}};

    // A panelled dado round the room, broken by the roller door.
    const float doorAt = 3.6f, doorWidth = 4;
    for (const Wall* w : {&left, &back, &right, &front}) {
        for (float a = -h + 0.75f; a < h; a += 1.5f) {
            if (w == &back && std::abs(a - doorAt) < doorWidth * 0.5f + 0.6f) continue;
            w->Sheet(m, Panel, a, 0, 1.5f, 1.1f, 0.015f);
        }
    }

    // Left wall (in the menu's view): bench under a tool board, the tool chest, shelves.
    Workbench(m, left, 3.0f, 3.0f);
    ToolBoard(m, left, 3.0f, 2.8f);
    ToolChest(m, left, 5.3f);
    Shelving(m, left, 7.2f, 2.2f);
    left.Sheet(m, PosterFlag, -0.8f, 1.7f, 0.9f, 1.2f, 0.02f);
    // Back wall: posters beside the roller door.
    RollerDoor(m, back, doorAt, doorWidth, 3.6f);
    back.Sheet(m, PosterSunset, -5.6f, 1.8f, 1.0f, 1.35f, 0.02f);
    back.Sheet(m, PosterGauge, -3.9f, 1.8f, 1.0f, 1.35f, 0.02f);
    back.Sheet(m, PosterFlag, 7.2f, 1.9f, 0.9f, 1.2f, 0.02f);
    // Right wall (in the shop's view): shelves, a second bench and board, posters.
    Shelving(m, right, -6.5f, 2.2f);
    Workbench(m, right, -2.2f, 2.6f);
    ToolBoard(m, right, -2.2f, 2.4f);
    right.Sheet(m, PosterSunset, 1.8f, 1.8f, 1.0f, 1.35f, 0.02f);
    right.Sheet(m, PosterGauge, 3.6f, 1.8f, 1.0f, 1.35f, 0.02f);
    ToolChest(m, right, 6.0f);
    // Front wall, behind the menu's camera: shelves and a board for the orbit's far side.
    Shelving(m, front, 4.0f, 2.2f);
    ToolBoard(m, front, -2.5f, 2.6f);
    front.Sheet(m, PosterGauge, 0.6f, 1.8f, 1.0f, 1.35f, 0.02f);

    TyreStack(m, -8.35f, 8.35f, 5);
    TyreStack(m, -7.55f, 8.45f, 3);
    TyreStack(m, 8.35f, 8.35f, 4);
    TyreStack(m, 8.35f, -8.35f, 4);
    TyreStack(m, 7.6f, -8.4f, 2);

    // The turntable's metal rim and its plinth under the lit band.
    Upright(m, DarkSteel, {{kTurntableRadius, 0.08f}, {kTurntableRadius, 0.13f}, {2.9f, 0.17f}, {2.78f, 0.17f}, {2.78f, 0.17f}, {2.78f, 0.15f}}, 40, 0, 0);
    Upright(m, DarkSteel, {{kTurntableRadius + 0.01f, 0}, {kTurntableRadius + 0.01f, 0.03f}}, 40, 0, 0);

    // Steel columns along the walls every few metres, and a dark band under the ceiling: the
    // long walls read as a building's bays rather than one flat sheet.
    for (const Wall* w : {&left, &back, &right, &front})
        for (float a : {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f}) {
            if (w == &back && std::abs(a - doorAt) < doorWidth * 0.5f + 0.4f) continue;
            w->Box(m, DarkSteel, a, 0, 0.3f, kHeight, 0.12f);
        }
    for (const Wall* w : {&left, &back, &right, &front}) w->Box(m, DarkSteel, 0, kHeight - 0.7f, kHalf * 2, 0.5f, 0.04f);

    // The light strips hang on cables from the ceiling, low enough for the showroom's own views
    // to see them over the car.
    for (const LightStrip& strip : kLightStrips) {
        Box(m, Housing, {strip.x, strip.height + 0.06f, 0}, {0.34f, 0.12f, strip.length + 0.2f});
        for (float z : {-0.45f, 0.0f, 0.45f})
            Box(m, Steel, {strip.x, (strip.height + kHeight) * 0.5f, z * strip.length}, {0.02f, kHeight - strip.height, 0.02f});
    }
    return m;
}

/// The light strips: under each ceiling housing, along the top of the walls, and the turntable's band.
MeshData Strips()
{
    MeshData m;
    MeshBuilder b(m);
    for (const LightStrip& strip : kLightStrips) {
        const float y = strip.height - 0.005f, x = strip.x, z = strip.length * 0.5f;
        b.FlatQuad({x - 0.13f, y, z}, {x + 0.13f, y, z}, {x + 0.13f, y, -z}, {x - 0.13f, y, -z}, {0, -1, 0});
    }
    const float h = kHalf - 0.05f, y = 4.75f;
    for (const Vec3& n : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, -1}, Vec3{0, 0, 1}}) {
        const Vec3 at = n * -h, along = Vec3{n.z, 0, -n.x} * (kHalf - 0.2f);
        b.FlatQuad(at + along + Vec3{0, y + 0.08f, 0}, at - along + Vec3{0, y + 0.08f, 0}, at - along + Vec3{0, y, 0}, at + along + Vec3{0, y, 0}, n);
    }
    return m;
}

MeshData TurntableBand()
{
    MeshData m;
    AddLathe(m, {{kTurntableRadius + 0.012f, 0.03f}, {kTurntableRadius + 0.012f, 0.08f}}, 40, true);
    const Quat turn = Quat::Euler(0, 0, 90);
    for (MeshVertex& v : m.vertices) {
        const Vec3 p = turn * Vec3{v.position[0], v.position[1], v.position[2]};
        const Vec3 n = turn * Vec3{v.normal[0], v.normal[1], v.normal[2]};
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    }
    return m;
}

GameObject* Show(Scene& scene, const char* name, Vec3 at, Mesh mesh, MaterialPtr material, bool shadows)
{
    GameObject* o = scene.CreateObject(name);
    o->localPosition = at;
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->materials = {std::move(material)};
    r->castShadows = shadows;
    return o;
}

MaterialPtr Pictured(const char* name, TexturePtr picture, float metallic)
{
    auto m = Paint(name, {1, 1, 1, 1});
    m->SetMainTexture(std::move(picture));
    if (metallic > 0) m->SetFloat("_Metallic", metallic);
    return m;
}

MaterialPtr Glowing(const char* name, Color c, float glow)
{
    auto m = Paint(name, c);
    m->SetColor("_EmissionColor", {c.r * glow, c.g * glow, c.b * glow, 1});
    return m;
}

} // namespace

void Build(Scene& scene)
{
    GameObject* floor = Show(scene, "Floor", {}, CustomMesh(FloorShape()), Pictured("GarageFloor", FloorPicture(), 0.25f), false);
    floor->AddComponent<Collider>()->size = {30, 0.02f, 30};
    Show(scene, "Garage Walls", {}, CustomMesh(Shell()), Pictured("GarageWall", WallPicture(), 0), false);
    Show(scene, "Garage Props", {}, CustomMesh(Props()), Pictured("GarageProps", PropsPicture(), 0), true);
    Show(scene, "Light Strips", {}, CustomMesh(Strips()), Glowing("GarageLight", {0.95f, 0.97f, 1, 1}, 1.0f), false);
    Show(scene, "Turntable Light", {}, CustomMesh(TurntableBand()), Glowing("TurntableLight", {0.95f, 0.55f, 0.1f, 1}, 0.7f), false);

    MeshData top;
    AddLathe(top, {{2.79f, 0.075f}, {0, 0.075f}}, 40, true);
    const Quat turn = Quat::Euler(0, 0, 90);
    for (MeshVertex& v : top.vertices) {
        const Vec3 p = turn * Vec3{v.position[0], v.position[1], v.position[2]};
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = 0, v.normal[1] = 1, v.normal[2] = 0;
    }
    auto deck = Paint("Turntable", {0.13f, 0.13f, 0.15f, 1});
    deck->SetFloat("_Metallic", 0.35f);
    GameObject* turntable = Show(scene, "Turntable", {0, 0.075f, 0}, CustomMesh(std::move(top)), deck, false);
    turntable->AddComponent<Collider>()->size = {6, 0.15f, 6};
}

} // namespace sg::garage_room
