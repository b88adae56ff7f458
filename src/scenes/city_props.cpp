#include "scenes/city_props.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/game_object.h"
#include "platform/mesh_shapes.h"
#include "platform/scene.h"

namespace sg::city_props {
namespace {

/// The same triangles turned (a turn keeps their outside).
MeshData Turned(const MeshData& mesh, const Quat& turn, const Vec3& offset = {})
{
    MeshData out = mesh;
    for (MeshVertex& v : out.vertices) {
        const Vec3 p = turn * Vec3{v.position[0], v.position[1], v.position[2]} + offset;
        const Vec3 n = turn * Vec3{v.normal[0], v.normal[1], v.normal[2]};
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    }
    return out;
}

/// A lathe standing up: `profile` is (radius, height) pairs.
MeshData Upright(const std::vector<std::pair<float, float>>& profile, int sides, bool outward = true)
{
    MeshData m;
    AddLathe(m, profile, sides, outward);
    // The lathe turns round x; a quarter turn about z stands it on y.
    return Turned(m, Quat::Euler(0, 0, 90));
}

/// A mesh that stops being drawn from `from` metres: too small there to see.
Mesh GoneFrom(MeshData m, float from)
{
    Mesh mesh = CustomMesh(std::move(m));
    mesh.coarse = std::make_shared<const MeshData>();
    mesh.coarseFrom = from;
    return mesh;
}

unsigned Hash(unsigned a, unsigned b, unsigned c, unsigned d)
{
    unsigned h = 2166136261u;
    for (unsigned v : {a, b, c, d}) h = (h ^ v) * 16777619u, h ^= h >> 13;
    return h;
}

} // namespace

Mesh Kerbstones(float size)
{
    MeshData m;
    const float h = size * 0.5f;
    for (float s : {-1.0f, 1.0f}) {
        AddBox(m, {0, 0.1f, s * (h - 0.15f)}, {size, 0.2f, 0.3f});
        AddBox(m, {s * (h - 0.15f), 0.1f, 0}, {0.3f, 0.2f, size - 0.6f});
    }
    return CustomMesh(std::move(m));
}

Mesh Crossings(float roadWidth)
{
    MeshData m;
    MeshBuilder b(m);
    const float half = roadWidth * 0.5f;
    const float centre = half + 2.2f, length = 3;
    const Vec3 up{0, 1, 0};
    for (int side = 0; side < 4; ++side) {
        // Along: from the junction outwards; across: over the road.
        const Vec3 along = side == 0 ? Vec3{0, 0, 1} : side == 1 ? Vec3{0, 0, -1} : side == 2 ? Vec3{1, 0, 0} : Vec3{-1, 0, 0};
        const Vec3 across{along.z, 0, along.x};
        for (float c = -half + 0.8f; c <= half - 0.8f; c += 1.0f) {
            const Vec3 mid = along * centre + across * c + Vec3{0, 0.03f, 0};
            const Vec3 a = along * (length * 0.5f), w = across * 0.25f;
            b.FlatQuad(mid - a - w, mid - a + w, mid + a + w, mid + a - w, up);
        }
    }
    // Seen along the road from further than 100 m (50 at low) a stripe is under a pixel tall.
    return GoneFrom(std::move(m), 100);
}

Mesh Roof(float footprint)
{
    MeshData parapet, m;
    const float h = footprint * 0.5f;
    for (float s : {-1.0f, 1.0f}) {
        AddBox(parapet, {0, 0.35f, s * (h - 0.18f)}, {footprint + 0.1f, 0.7f, 0.36f});
        AddBox(parapet, {s * (h - 0.18f), 0.35f, 0}, {0.36f, 0.7f, footprint - 0.6f});
    }
    const Vec3 plantAt{footprint * 0.15f, 1.3f, -footprint * 0.12f}, plant{5, 2.6f, 4};
    AddBox(m, {0, 0.02f, 0}, {footprint - 0.6f, 0.04f, footprint - 0.6f});
    Append(m, parapet);
    AddBevelBox(m, plantAt, plant, 0.12f);
    for (int i = 0; i < 3; ++i) AddBevelBox(m, {-footprint * 0.22f + float(i) * 1.9f, 0.45f, footprint * 0.2f}, {1.3f, 0.9f, 1.3f}, 0.1f);
    // From afar, seen from the street, only the parapet and the plant house's outline show.
    AddBox(parapet, plantAt, plant);
    Mesh roof = CustomMesh(std::move(m));
    roof.coarse = std::make_shared<const MeshData>(std::move(parapet));
    roof.coarseFrom = 60;
    return roof;
}

Mesh LitWindows(float width, float height, unsigned seed)
{
    MeshData m;
    MeshBuilder b(m);
    const float h = width * 0.5f, top = height * 0.5f;
    {
        // The picture runs along -x on a face turned towards +z.
        const Vec3 n{0, 0, 1}, u{-1, 0, 0};
        auto p = [&](float s, float t) { return u * (-h + s * width) + Vec3{0, top - t * height, 0}; };
        // The facade picture has 8 x 8 panes per face, each 5 of every 8 texels wide and 4 high;
        // a pane is a few rooms, so a lit one shows one to three of its 2 x 2 windows lit.
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 8; ++j) {
                const unsigned roll = Hash(seed, 0, unsigned(i), unsigned(j));
                if (roll % 100 >= 30) continue;
                const float s0 = (8.0f * float(i) + 1.6f) / 64, s1 = (8.0f * float(i) + 7.2f) / 64;
                const float t0 = (8.0f * float(j) + 1.7f) / 64, t1 = (8.0f * float(j) + 6.3f) / 64;
                const float sm = (s0 + s1) * 0.5f, tm = (t0 + t1) * 0.5f, gs = (s1 - s0) * 0.06f, gt = (t1 - t0) * 0.08f;
                const int lit = 1 + int(roll / 100 % 3);
                for (int k = 0; k < lit; ++k) {
                    const int cell = int((roll / 300 + unsigned(k)) % 4);
                    const float a0 = cell % 2 ? sm + gs : s0, a1 = cell % 2 ? s1 : sm - gs;
                    const float b0 = cell / 2 ? tm + gt : t0, b1 = cell / 2 ? t1 : tm - gt;
                    b.FlatQuad(p(a0, b0), p(a1, b0), p(a1, b1), p(a0, b1), n);
                }
            }
    }
    Mesh mesh = CustomMesh(std::move(m));
    mesh.facing = {0, 0, 1};
    return mesh;
}

Mesh LampLight(float flare, const Vec3& poolAt, float pool)
{
    MeshData m;
    // The ball takes the picture where it has faded to about 70 %: fainter than the pool's middle.
    const std::size_t first = m.vertices.size();
    AddLathe(m, {{0, -flare}, {flare * 0.7f, -flare * 0.7f}, {flare, 0}, {flare * 0.7f, flare * 0.7f}, {0, flare}}, 10, true);
    for (std::size_t i = first; i < m.vertices.size(); ++i) m.vertices[i].uv[0] = 0.7f, m.vertices[i].uv[1] = 0.5f;
    MeshBuilder b(m);
    const Vec3 up{0, 1, 0};
    const std::uint32_t c = b.Vertex(poolAt, up, 0.5f, 0.5f);
    constexpr int kSides = 16;
    for (int i = 0; i < kSides; ++i) {
        const float a = float(i) / kSides * 2 * 3.14159265f;
        b.Vertex(poolAt + Vec3{std::cos(a) * pool, 0, std::sin(a) * pool}, up, 0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
    }
    for (int i = 0; i < kSides; ++i) b.Triangle(c, c + 1 + std::uint32_t(i), c + 1 + std::uint32_t((i + 1) % kSides), up);
    return CustomMesh(std::move(m));
}

TexturePtr PoolPicture()
{
    constexpr int kSize = 64;
    auto t = std::make_shared<Texture>("Lamp Pool", kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = (float(x) + 0.5f) / kSize * 2 - 1, dy = (float(y) + 0.5f) / kSize * 2 - 1;
            const float f = std::max(0.0f, 1 - (dx * dx + dy * dy));
            t->SetPixel(x, y, {1, 1, 1, f * f});
        }
    return t;
}

namespace {

std::vector<Vec3> TreePlaces(float footprint)
{
    const float ring = footprint * 0.5f + 1.6f;
    std::vector<Vec3> places;
    for (float along : {-footprint * 0.3f, footprint * 0.3f})
        for (const Vec3 side : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}})
            places.push_back(side * ring + Vec3{side.z, 0, side.x} * along);
    return places;
}

} // namespace

Mesh TreeTrunks(float footprint)
{
    MeshData m, far;
    // From afar a trunk is a few pixels wide: three sides do.
    for (const Vec3& at : TreePlaces(footprint)) {
        Append(m, Upright({{0.14f, 0}, {0.1f, 2.4f}}, 6), at);
        Append(far, Upright({{0.15f, 0}, {0.11f, 2.4f}}, 3), at);
    }
    Mesh trunks = CustomMesh(std::move(m));
    trunks.coarse = std::make_shared<const MeshData>(std::move(far));
    trunks.coarseFrom = 60;
    return trunks;
}

namespace {

/// Every tree of a block with the same crown, each turned and sized a little differently, so a
/// row does not look stamped.
MeshData Crowns(float footprint, const MeshData& crown)
{
    MeshData m;
    int k = 0;
    for (const Vec3& at : TreePlaces(footprint)) {
        const float grow = 0.85f + 0.1f * float(k % 4);
        MeshData one = Turned(crown, Quat::Euler(0, float(k * 47 % 360), 0));
        for (MeshVertex& v : one.vertices)
            for (float& c : v.position) c *= grow;
        Append(m, one, at);
        ++k;
    }
    return m;
}

} // namespace

Mesh TreeCrowns(float footprint)
{
    const MeshData crown = Upright({{0, 1.9f}, {0.9f, 2.1f}, {1.4f, 2.9f}, {1.2f, 3.8f}, {0.6f, 4.4f}, {0, 4.6f}}, 7);
    // Far away nearly the same outline in about half the triangles: the crowns of a street are a
    // large share of what a frame draws.
    const MeshData far = Upright({{0, 1.9f}, {1.3f, 2.6f}, {1.15f, 3.9f}, {0, 4.6f}}, 6);
    Mesh m = CustomMesh(Crowns(footprint, crown));
    m.coarse = std::make_shared<const MeshData>(Crowns(footprint, far));
    m.coarseFrom = 40;
    return m;
}

Mesh LampArm(float reach)
{
    MeshData m;
    // The arm, and a brace from the post up to its middle that a driver sees against the sky.
    AddBevelBox(m, {0, 0, -reach * 0.5f}, {0.14f, 0.12f, reach}, 0.03f);
    const float brace = reach * 0.5f;
    MeshData strut;
    AddBox(strut, {}, {0.07f, 0.07f, std::sqrt(brace * brace + 0.36f)});
    const float tilt = std::atan2(0.6f, brace) * 57.29578f;
    Append(m, Turned(strut, Quat::Euler(tilt, 0, 0)), {0, -0.3f, -brace * 0.5f});
    return CustomMesh(std::move(m));
}

Mesh JerseyBarrier(float length)
{
    const std::vector<std::pair<float, float>> profile = {{0.3f, 0},     {0.3f, 0.08f},  {0.12f, 0.3f}, {0.09f, 0.8f},
                                                          {-0.09f, 0.8f}, {-0.12f, 0.3f}, {-0.3f, 0.08f}, {-0.3f, 0}};
    std::vector<std::vector<Vec3>> sections;
    for (float z : {-length * 0.5f, length * 0.5f}) {
        std::vector<Vec3> ring;
        for (const auto& [x, y] : profile) ring.push_back({x, y - 0.5f, z});
        sections.push_back(ring);
    }
    MeshData m;
    AddLoft(m, sections, [&](std::size_t i) { return Vec3{0, -0.1f, sections[i][0].z}; });
    AddCap(m, sections.front(), {0, 0, -1});
    AddCap(m, sections.back(), {0, 0, 1});
    return CustomMesh(std::move(m));
}

Mesh BarrierStripes(float length)
{
    // On both sloped upper faces of the barrier, just proud of them; the picture repeats every metre.
    MeshData m;
    MeshBuilder b(m);
    const float lowY = 0.42f, highY = 0.68f;
    auto faceX = [](float y) { return 0.12f - 0.03f * (y - 0.3f) / 0.5f + 0.006f; };
    const float half = length * 0.5f, repeat = length, tall = (highY - lowY) * 1.0f;
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 out{side, 0.06f, 0};
        const float xl = side * faceX(lowY), xh = side * faceX(highY);
        const std::uint32_t v = b.Count();
        b.Vertex({xh, highY - 0.5f, -half}, {}, 0, 0);
        b.Vertex({xh, highY - 0.5f, half}, {}, repeat * side, 0);
        b.Vertex({xl, lowY - 0.5f, half}, {}, repeat * side, tall);
        b.Vertex({xl, lowY - 0.5f, -half}, {}, 0, tall);
        b.Quad(v, v + 1, v + 2, v + 3, out);
        const Vec3 n = out.Normalized();
        for (std::uint32_t i = v; i < v + 4; ++i) m.vertices[i].normal[0] = n.x, m.vertices[i].normal[1] = n.y, m.vertices[i].normal[2] = n.z;
    }
    return CustomMesh(std::move(m));
}

TexturePtr StripePicture()
{
    auto t = std::make_shared<Texture>("Barrier Stripes", 32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) t->SetPixel(x, y, ((x + y) / 8) % 2 ? Color{0.95f, 0.95f, 0.93f, 1} : Color{0.8f, 0.08f, 0.06f, 1});
    return t;
}

Mesh CameraHousing()
{
    MeshData m;
    AddBevelBox(m, {}, {0.45f, 0.4f, 0.8f}, 0.06f);
    MeshData lens;
    AddLathe(lens, {{0.13f, 0}, {0.13f, 0.1f}, {0.09f, 0.12f}, {0, 0.12f}}, 10, true);
    Append(m, Turned(lens, Quat::Euler(0, 90, 0)), {0, 0, -0.4f});
    // A sun visor over the lens.
    AddBox(m, {0, 0.22f, -0.48f}, {0.5f, 0.04f, 0.3f});
    return CustomMesh(std::move(m));
}

namespace {

constexpr int kCell = 64;
constexpr int kSignColumns = 4, kSignRows = 3;
/// Cells of the sign picture, as (column, row).
enum SignCell { LimitCell, StopCell, GiveWayCell, GreyCell };
/// Cells of the last row.
enum LotSignCell { NoEntryCell, OneWayCell, ParkingCell };

/// 5 x 7 letters for the words and numbers the signs and plates carry.
const char* Glyph(char c)
{
    switch (c) {
    case '0': return "01110100011001110101110011000101110";
    case '1': return "00100011000010000100001000010001110";
    case '2': return "01110100010000100010001000100011111";
    case '3': return "11111000100010000010000011000101110";
    case '4': return "00010001100101010010111110001000010";
    case '5': return "11111100001111000001000011000101110";
    case '6': return "00110010001000011110100011000101110";
    case '7': return "11111000010001000100010000100001000";
    case '8': return "01110100011000101110100011000101110";
    case '9': return "01110100011000101111000010001001100";
    case 'A': return "01110100011000111111100011000110001";
    case 'B': return "11110100011000111110100011000111110";
    case 'E': return "11111100001000011110100001000011111";
    case 'K': return "10001100101010011000101001001010001";
    case 'M': return "10001110111010110101100011000110001";
    case 'N': return "10001110011010110011100011000110001";
    case 'S': return "01111100001000001110000010000111110";
    case 'T': return "11111001000010000100001000010000100";
    case 'O': return "01110100011000110001100011000101110";
    case 'P': return "11110100011000111110100001000010000";
    }
    return "00000000000000000000000000000000000";
}

} // namespace

void Lettering(Texture& t, const char* text, int cx, int cy, int scale, const Color& c)
{
    const int n = int(std::strlen(text));
    const int width = n * 5 * scale + (n - 1) * scale;
    int x0 = cx - width / 2;
    const int y0 = cy - 7 * scale / 2;
    for (int k = 0; k < n; ++k, x0 += 6 * scale) {
        const char* g = Glyph(text[k]);
        for (int gy = 0; gy < 7; ++gy)
            for (int gx = 0; gx < 5; ++gx)
                if (g[gy * 5 + gx] == '1')
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx) t.SetPixel(x0 + gx * scale + sx, y0 + gy * scale + sy, c);
    }
}

namespace {

/// Paints one cell (or `wide` cells) from a function of the point in -1..1 (y up).
template <class F> void PaintCell(Texture& t, int column, int row, int wide, F colourAt)
{
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell * wide; ++x) {
            const float u = ((float(x) + 0.5f) / float(kCell * wide)) * 2 - 1, v = 1 - ((float(y) + 0.5f) / kCell) * 2;
            t.SetPixel(column * kCell + x, row * kCell + y, colourAt(u, v));
        }
}

/// The point (u, v) in -1..1 of a cell, as picture coordinates; a pixel or two in from its
/// edges, so a distant sign does not take in its neighbour's colours.
std::pair<float, float> CellUv(int column, int row, int wide, float u, float v)
{
    constexpr float kIn = 0.03f;
    return {(float(column) + (kIn + (1 - 2 * kIn) * (u + 1) * 0.5f) * float(wide)) / kSignColumns,
            (float(row) + kIn + (1 - 2 * kIn) * (1 - v) * 0.5f) / kSignRows};
}

/// A flat polygon (a fan round its centre) cut from a cell, facing `out`; `points` in -1..1 of
/// the cell, scaled by `half` (across, up) into the plane spanned by `across` and `up`.
void Plate(MeshBuilder& b, const Vec3& centre, const Vec3& across, const Vec3& up, const Vec3& out, Vec3 half,
           const std::vector<std::pair<float, float>>& points, int column, int row, int wide)
{
    auto vertex = [&](float u, float v) {
        const auto [tu, tv] = CellUv(column, row, wide, u, v);
        return b.Vertex(centre + across * (u * half.x) + up * (v * half.y), out, tu, tv);
    };
    const std::uint32_t c = vertex(0, 0);
    std::vector<std::uint32_t> ring;
    for (const auto& [u, v] : points) ring.push_back(vertex(u, v));
    for (std::size_t i = 0; i < ring.size(); ++i) b.Triangle(c, ring[i], ring[(i + 1) % ring.size()], out);
}

std::vector<std::pair<float, float>> Polygon(int sides, float turn)
{
    std::vector<std::pair<float, float>> p;
    for (int i = 0; i < sides; ++i) {
        const float a = turn + float(i) / float(sides) * 2 * 3.14159265f;
        p.push_back({std::cos(a), std::sin(a)});
    }
    return p;
}

/// A square post from the ground to `height`, in the grey of the sign picture.
void Post(MeshBuilder& b, const Vec3& at, float height)
{
    const auto [u, v] = CellUv(GreyCell, 0, 1, 0, 0);
    const float w = 0.04f;
    const Vec3 sides[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& n : sides) {
        const Vec3 t{n.z, 0, -n.x};
        const Vec3 base = at + n * w;
        const std::uint32_t i = b.Vertex(base - t * w, n, u, v);
        b.Vertex(base + t * w, n, u, v);
        b.Vertex(base + t * w + Vec3{0, height, 0}, n, u, v);
        b.Vertex(base - t * w + Vec3{0, height, 0}, n, u, v);
        b.Quad(i, i + 1, i + 2, i + 3, n);
    }
}

/// One sign: its post or posts and its plate, the face cut from the picture and the back grey.
void Sign(MeshBuilder& b, const Vec3& foot, const Vec3& facing, JunctionSigns::In kind, bool limit)
{
    const Vec3 up{0, 1, 0};
    // The picture's right as a driver facing the sign sees it.
    const Vec3 across{-facing.z, 0, facing.x};
    std::vector<std::pair<float, float>> shape;
    int column = LimitCell, row = 0, wide = 1;
    Vec3 half{0.34f, 0.34f, 0};
    float centreY = 2.1f;
    if (limit) {
        shape = Polygon(12, 0);
    } else if (kind == JunctionSigns::Stop) {
        column = StopCell;
        shape = Polygon(8, 3.14159265f / 8);
        half = {0.38f, 0.38f, 0};
    } else if (kind == JunctionSigns::GiveWay) {
        column = GiveWayCell;
        shape = {{-1, 0.75f}, {0, -1}, {1, 0.75f}};
        half = {0.42f, 0.42f, 0};
    } else if (kind == JunctionSigns::NoEntry) {
        column = NoEntryCell, row = 2;
        shape = Polygon(12, 0);
    } else if (kind == JunctionSigns::OneWay) {
        column = OneWayCell, row = 2;
        shape = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        half = {0.3f, 0.42f, 0};
    } else if (kind == JunctionSigns::Parking) {
        column = ParkingCell, row = 2;
        shape = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        half = {0.36f, 0.36f, 0};
    } else {
        column = 0, row = 1, wide = 2;
        shape = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        half = {0.7f, 0.35f, 0};
        centreY = 2.6f;
    }
    const Vec3 centre = foot + up * centreY + facing * 0.05f;
    Plate(b, centre, across, up, facing, half, shape, column, row, wide);
    // The back: the same outline in the posts' grey.
    const auto [gu, gv] = CellUv(GreyCell, 0, 1, 0, 0);
    const std::uint32_t first = b.Count();
    for (const auto& [u, v] : shape) b.Vertex(centre - facing * 0.01f + across * (u * half.x) + up * (v * half.y), -facing, gu, gv);
    for (std::uint32_t i = 1; i + 1 < std::uint32_t(shape.size()); ++i) b.Triangle(first, first + i, first + i + 1, -facing);
    const float top = centreY + half.y * 0.8f;
    if (wide == 2)
        for (float s : {-0.45f, 0.45f}) Post(b, foot + across * s, top);
    else
        Post(b, foot, top);
}

} // namespace

TexturePtr SignPicture()
{
    return Texture::Painted("Road Signs", kCell * kSignColumns, kCell * kSignRows, [](Texture& t) {
        const Color red{0.8f, 0.08f, 0.08f, 1}, white{0.95f, 0.95f, 0.93f, 1}, blue{0.1f, 0.3f, 0.65f, 1}, grey{0.55f, 0.56f, 0.58f, 1};
        const Color black{0.08f, 0.08f, 0.08f, 1};
        PaintCell(t, LimitCell, 0, 1, [&](float u, float v) { return u * u + v * v > 0.72f * 0.72f ? red : white; });
        Lettering(t, "50", LimitCell * kCell + kCell / 2, kCell / 2, 3, black);
        PaintCell(t, StopCell, 0, 1, [&](float u, float v) {
            const float d = std::max({std::abs(u), std::abs(v), (std::abs(u) + std::abs(v)) * 0.7071f});
            return d > 0.86f && d < 0.93f ? white : red;
        });
        Lettering(t, "STOP", StopCell * kCell + kCell / 2, kCell / 2, 2, white);
        PaintCell(t, GiveWayCell, 0, 1, [&](float u, float v) {
            // Inside the triangle (-1, 0.75), (1, 0.75), (0, -1) by more than the border: white.
            const float top = 0.75f - v, side = (v + 1) - 1.75f * std::abs(u);
            return std::min(top, side * 0.5f) > 0.2f ? white : red;
        });
        PaintCell(t, GreyCell, 0, 1, [&](float, float) { return grey; });
        PaintCell(t, 0, 1, 2, [&](float u, float v) {
            if (std::abs(u) > 0.95f || std::abs(v) > 0.9f) return white;
            if (std::abs(u) > 0.91f || std::abs(v) > 0.82f) return blue;
            // Three arrows: left, ahead, right.
            const float x = u * 2;
            const bool ahead = (std::abs(x) < 0.12f && v < 0.3f && v > -0.6f) || (v >= 0.3f && v < 0.7f && std::abs(x) < (0.7f - v) * 0.9f);
            auto sideways = [&](float dir) {
                const float along = x * dir;
                return (std::abs(v + 0.1f) < 0.1f && along > 0.55f && along < 1.1f) ||
                       (along >= 1.1f && along < 1.5f && std::abs(v + 0.1f) < (1.5f - along) * 0.8f);
            };
            return ahead || sideways(1) || sideways(-1) ? white : blue;
        });
        PaintCell(t, NoEntryCell, 2, 1, [&](float u, float v) { return std::abs(v) < 0.2f && std::abs(u) < 0.66f ? white : red; });
        PaintCell(t, OneWayCell, 2, 1, [&](float u, float v) {
            if (std::abs(u) > 0.9f || std::abs(v) > 0.9f) return white;
            const bool shaft = std::abs(u) < 0.16f && v > -0.7f && v < 0.2f, head = v >= 0.2f && v < 0.75f && std::abs(u) < (0.75f - v) * 1.0f;
            return shaft || head ? white : blue;
        });
        PaintCell(t, ParkingCell, 2, 1, [&](float u, float v) { return std::abs(u) > 0.88f || std::abs(v) > 0.88f ? white : blue; });
        Lettering(t, "P", ParkingCell * kCell + kCell / 2, 2 * kCell + kCell / 2, 6, white);
    });
}

int JunctionSigns::Key() const
{
    int key = 0;
    for (int i = 0; i < 4; ++i) key = key * 16 + int(in[i]) * 2 + (limit[i] ? 1 : 0);
    return key;
}

Mesh JunctionSignsMesh(const JunctionSigns& signs, float roadWidth)
{
    // Headings +z, -z, +x, -x, and the right-hand side of each (traffic keeps right).
    const Vec3 forward[4] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    const Vec3 right[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
    const float side = roadWidth * 0.5f + 1.0f, before = roadWidth * 0.5f + 4.5f;
    MeshData m;
    MeshBuilder b(m);
    for (int h = 0; h < 4; ++h) {
        // Before the crossing for the drivers coming in, just past it for those going out.
        if (signs.in[h] != JunctionSigns::None)
            Sign(b, right[h] * side - forward[h] * (signs.in[h] == JunctionSigns::Directions ? before + 12 : before), -forward[h], signs.in[h], false);
        if (signs.limit[h]) Sign(b, right[h] * side + forward[h] * before, -forward[h], JunctionSigns::None, true);
    }
    return CustomMesh(std::move(m));
}

Mesh LotSignsMesh(bool parking, float size)
{
    const float half = size * 0.5f;
    const Vec3 facing{0, 0, -1};
    MeshData m;
    MeshBuilder b(m);
    // Seen from the road (looking along +z) the right is +x.
    if (parking) {
        Sign(b, {half + 1.5f, 0, -half - 1}, facing, JunctionSigns::Parking, false);
    } else {
        Sign(b, {half + 1.5f, 0, -half - 1}, facing, JunctionSigns::OneWay, false);
        Sign(b, {-half - 1.5f, 0, -half - 1}, facing, JunctionSigns::NoEntry, false);
    }
    return CustomMesh(std::move(m));
}

Mesh MarkerRing(float radius)
{
    return CustomMesh(Upright({{radius * 0.8f, 0}, {radius, 0}, {radius, 0.18f}, {radius * 0.8f, 0.18f}, {radius * 0.8f, 0}}, 28));
}

Mesh MarkerArrow()
{
    MeshData m;
    MeshBuilder b(m);
    // A chevron pointing down, thick along z, and its shaft.
    const Vec3 l{-0.9f, 0.9f, 0}, r{0.9f, 0.9f, 0}, tip{0, -0.5f, 0};
    const Vec3 d{0, 0, 0.15f};
    b.FlatQuad(l - d, r - d, r + d, l + d, {0, 1, 0});
    b.FlatQuad(r - d, tip - d, tip + d, r + d, {1, -1, 0});
    b.FlatQuad(tip - d, l - d, l + d, tip + d, {-1, -1, 0});
    AddCap(m, {l + d, r + d, tip + d}, {0, 0, 1});
    AddCap(m, {l - d, r - d, tip - d}, {0, 0, -1});
    AddBox(m, {0, 1.5f, 0}, {0.5f, 1.2f, 0.3f});
    return CustomMesh(std::move(m));
}

Mesh MarkerBeam(float radius, float height)
{
    MeshData m = Upright({{radius, 0}, {radius * 0.9f, height}}, 20, true);
    Append(m, Upright({{radius, 0}, {radius * 0.9f, height}}, 20, false));
    return CustomMesh(std::move(m));
}

void DressMarker(GameObject& marker, float radius, const MaterialPtr& paint)
{
    Scene& scene = marker.GetScene();
    const Color c = paint ? paint->color() : Color::White();
    auto glowing = [&](const std::string& name, float alpha, float glow) {
        auto m = std::make_shared<Material>((paint ? paint->name : std::string("Marker")) + " " + name);
        m->SetMainColor({c.r, c.g, c.b, alpha});
        m->SetColor("_EmissionColor", {c.r * glow, c.g * glow, c.b * glow, 1});
        return m;
    };
    auto* ring = marker.GetComponent<MeshRenderer>();
    if (!ring) ring = marker.AddComponent<MeshRenderer>();
    ring->mesh = MarkerRing(radius);
    ring->materials = {glowing("Ring", 1, 0.5f)};
    ring->castShadows = false;
    auto part = [&](const char* name, Vec3 at, Mesh mesh, MaterialPtr material) {
        GameObject* o = scene.CreateObject(name, &marker);
        o->localPosition = at;
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->materials = {std::move(material)};
        r->castShadows = false;
    };
    part("Beam", {}, MarkerBeam(radius * 0.92f, 5), glowing("Beam", 0.16f, 0.35f));
    part("Arrow", {0, 3.4f, 0}, MarkerArrow(), glowing("Arrow", 1, 0.6f));
}

} // namespace sg::city_props
