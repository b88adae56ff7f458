#include "scenes/car_mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/game_object.h"
#include "platform/mesh_shapes.h"
#include "platform/scene.h"

namespace sg {
namespace {

constexpr float kPi = 3.14159265358979f;
/// The section's top corners stand at this share of the half width; the cabin's opening lies
/// between them.
constexpr float kOpening = 0.7f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

/// The curves that make one body style: where the body's top ends at the nose and the tail, how
/// far the windscreen and the rear window lean, how the cabin narrows, and where the pillars are.
struct Profile {
    float noseTop, tailTop; ///< top of the body at its ends, share of the lower body's height
    float hoodCurve;        ///< how late the hood drops to the nose (larger: later)
    float wsRun, rearRun;   ///< how far the windscreen and rear window lean, share of the cabin length
    float tumble;           ///< roof width over the cabin's width at the belt
    float haunch;           ///< extra width over the rear wheels, share of the width
    float bPillar;          ///< middle of the B pillar along the side windows; 0: none
    float cPillar;          ///< width of the pillar behind the last side window, share of the side
    float sideGlassEnd;     ///< the side windows end here (a van's cargo side is solid)
};

Profile ProfileOf(BodyStyle style)
{
    switch (style) {
    case BodyStyle::Hatch: return {0.72f, 0.9f, 1.6f, 0.34f, 0.1f, 0.84f, 0, 0.5f, 0.2f, 1};
    case BodyStyle::Sedan: return {0.7f, 0.86f, 1.8f, 0.3f, 0.32f, 0.85f, 0, 0.5f, 0.12f, 1};
    case BodyStyle::Coupe: return {0.6f, 0.84f, 2.0f, 0.34f, 0.36f, 0.82f, 0.02f, 0, 0.16f, 1};
    case BodyStyle::Sports: return {0.56f, 0.8f, 1.5f, 0.36f, 0.36f, 0.78f, 0.045f, 0, 0.14f, 1};
    case BodyStyle::Suv: return {0.84f, 0.94f, 1.4f, 0.2f, 0.06f, 0.9f, 0, 0.45f, 0.1f, 1};
    case BodyStyle::Pickup: return {0.86f, 0.98f, 1.3f, 0.24f, 0.04f, 0.9f, 0, 0, 0.12f, 1};
    case BodyStyle::Van: return {0.78f, 0.96f, 1.5f, 0.26f, 0.03f, 0.92f, 0, 0, 0.06f, 0.32f};
    }
    return {0.7f, 0.86f, 1.8f, 0.3f, 0.3f, 0.85f, 0, 0.5f, 0.12f, 1};
}

/// A small look of its own per model, from its name: lamp shapes and spokes differ within a style.
unsigned VariantOf(const std::string& name)
{
    unsigned h = 2166136261u;
    for (char c : name) h = (h ^ unsigned(static_cast<unsigned char>(c))) * 16777619u;
    return h;
}

/// The body's silhouette, plan and arches as functions of the position along the car.
struct BodyLines {
    CarBodyShape b;
    Profile p;
    bool bed = false;
    float wsBase = 0, rwBase = 0; ///< where the windscreen and the rear window meet the belt
    float bedFloor = 0;
    float archRadius = 0;

    float Arch(float z) const
    {
        float top = -1;
        for (float wz : {b.wheelZ, -b.wheelZ}) {
            const float dz = z - wz;
            if (std::abs(dz) < archRadius) top = std::max(top, b.wheelY + std::sqrt(archRadius * archRadius - dz * dz));
        }
        return top;
    }
    float Top(float z) const
    {
        const float belt = b.beltLine;
        if (z >= wsBase) {
            const float s = Clamp01((z - wsBase) / (b.front - wsBase));
            const float nose = b.clearance + b.lower * p.noseTop;
            return belt - (belt - nose) * std::pow(s, p.hoodCurve);
        }
        if (z <= rwBase) {
            if (bed && z < rwBase - 0.06f) return bedFloor;
            const float s = Clamp01((rwBase - z) / (rwBase - b.rear));
            const float tail = b.clearance + b.lower * p.tailTop;
            // Flat under the trunk lid, dropping at the tail.
            return belt - (belt - tail) * s * s * s * s;
        }
        return belt;
    }
    float Bottom(float z) const
    {
        float y = b.clearance;
        const float ends = std::min(b.front - z, z - b.rear);
        if (ends < 0.3f) y += 0.07f * (1 - ends / 0.3f) * (1 - ends / 0.3f);
        y = std::max(y, Arch(z));
        return std::min(y, Top(z) - 0.1f);
    }
    /// The floor of the cabin's well under the opened top: deep in the footwells, stepping up
    /// over the rear wheels, and never through the body's bottom.
    float WellFloor(float z) const { return std::min(b.beltLine - 0.1f, std::max(b.beltLine - 0.42f, Bottom(z) + 0.03f)); }
    /// Height of the cabin above the belt at z, under the windscreen, the roof and the rear window.
    float Room(float z) const
    {
        const float front = (wsBase - z) / std::max(p.wsRun * b.cabinLength, 1e-3f);
        const float rear = (z - rwBase) / std::max(p.rearRun * b.cabinLength, 1e-3f);
        return b.cabinHeight * Clamp01(std::min(front, rear));
    }
    float HalfWidth(float z) const
    {
        float w = b.width * 0.5f;
        const float f = Clamp01(1 - (b.front - z) / 0.55f), r = Clamp01(1 - (z - b.rear) / 0.4f);
        w *= 1 - 0.1f * f * f - 0.06f * r * r;
        const float d = (z + b.wheelZ) / 0.6f;
        return w + p.haunch * b.width * std::exp(-d * d);
    }
    /// The body's cross-section at z: a closed ring from the bottom's middle round the right side,
    /// over the top and down the left; `end` pulls an end section in for the bevel.
    /// `few`: ten points round, not fourteen (no chine under the sill, no crease over it).
    std::vector<Vec3> Section(float z, bool end, bool few = false) const
    {
        float w = HalfWidth(z), top = Top(z), bottom = Bottom(z);
        if (end) {
            w *= 0.9f;
            top -= 0.035f;
            bottom += 0.03f;
        }
        const float lower = b.lower;
        // Over the wheels the shoulders rise into fenders where the hood is lower than the arch,
        // eased in and held low so that a low hood keeps one line rather than two humps.
        const float rise = std::max(0.0f, Arch(z) + 0.03f - (top - 0.04f * lower));
        const float fender = top - 0.04f * lower + rise * 0.55f / (1 + rise * 6);
        std::vector<std::pair<float, float>> right = {{0.88f, bottom},
                                                      {0.98f, bottom + 0.06f},
                                                      {1.0f, std::max(bottom + 0.08f, top - 0.55f * lower)},
                                                      {0.99f, top - 0.16f * lower},
                                                      {0.93f, end ? top - 0.04f * lower : fender},
                                                      {kOpening, top}};
        for (std::size_t i = 1; i < right.size(); ++i) right[i].second = std::max(right[i].second, right[i - 1].second + 0.005f);
        if (few) right = {right[1], right[2], right[4], right[5]};
        std::vector<Vec3> ring;
        ring.push_back({0, bottom, z});
        for (const auto& [x, y] : right) ring.push_back({x * w, y, z});
        ring.push_back({0, std::max(top, right.back().second) + 0.01f, z});
        for (auto it = right.rbegin(); it != right.rend(); ++it) ring.push_back({-it->first * w, it->second, z});
        return ring;
    }
};

/// The cabin's well: the floor and walls under the opening in the body's top, facing inwards,
/// along the stations of the opening; the floor steps up over the rear wheels. Each station's
/// corners are shared along the car, so the well costs six vertices a station.
MeshData CabinWell(const BodyLines& lines, const std::vector<float>& stations)
{
    MeshData mesh;
    if (stations.size() < 2) return mesh;
    MeshBuilder m(mesh);
    const float belt = lines.b.beltLine;
    const std::uint32_t first = m.Count();
    for (float z : stations) {
        const float x = lines.HalfWidth(z) * kOpening, f = lines.WellFloor(z);
        m.Vertex({-x, f, z}, {0, 1, 0});
        m.Vertex({x, f, z}, {0, 1, 0});
        m.Vertex({-x, f, z}, {1, 0, 0});
        m.Vertex({-x, belt, z}, {1, 0, 0});
        m.Vertex({x, f, z}, {-1, 0, 0});
        m.Vertex({x, belt, z}, {-1, 0, 0});
    }
    for (std::uint32_t i = 0; i + 1 < stations.size(); ++i) {
        const std::uint32_t a = first + i * 6, b = a + 6;
        m.Quad(a, a + 1, b + 1, b, {0, 1, 0});
        m.Quad(a + 2, b + 2, b + 3, a + 3, {1, 0, 0});
        m.Quad(a + 4, b + 4, b + 5, a + 5, {-1, 0, 0});
    }
    for (const auto& [z, out] : {std::pair{stations.front(), 1.0f}, std::pair{stations.back(), -1.0f}}) {
        const float x = lines.HalfWidth(z) * kOpening, f = lines.WellFloor(z);
        m.FlatQuad({-x, f, z}, {x, f, z}, {x, belt, z}, {-x, belt, z}, {0, 0, out});
    }
    return mesh;
}

/// The lower body: a loft of cross-sections with bevelled, capped ends; pickup bed walls. Its top
/// is open over the cabin, between the shoulders, so the cabin's well shows through the windows;
/// `well` receives that well. `detail` 1: about half the sections, for a car seen from afar;
/// 2: a third of those and fewer points round, for a car a few pixels long.
MeshData LowerBody(const BodyLines& lines, MeshData& well, int detail = 0)
{
    const CarBodyShape& b = lines.b;
    const bool coarse = detail > 0, few = detail > 1;
    std::vector<float> zs;
    const int steps = few ? 2 : coarse ? 6 : 18;
    for (int i = 0; i <= steps; ++i) zs.push_back(Lerp(b.rear + 0.05f, b.front - 0.05f, float(i) / float(steps)));
    const std::vector<float> arch = few      ? std::vector<float>{-1.0f, 0.0f, 1.0f}
                                    : coarse ? std::vector<float>{-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}
                                             : std::vector<float>{-1.0f, -0.75f, -0.4f, 0.0f, 0.4f, 0.75f, 1.0f};
    for (float wz : {b.wheelZ, -b.wheelZ})
        for (float k : arch) zs.push_back(wz + k * lines.archRadius);
    zs.push_back(lines.wsBase);
    if (lines.bed) {
        zs.push_back(lines.rwBase - 0.06f);
        zs.push_back(lines.rwBase - 0.07f);
    }
    std::sort(zs.begin(), zs.end());
    std::vector<float> stations{b.rear};
    for (float z : zs)
        if (z > stations.back() + 0.004f && z < b.front - 0.004f) stations.push_back(z);
    stations.push_back(b.front);

    std::vector<std::vector<Vec3>> sections;
    for (std::size_t i = 0; i < stations.size(); ++i) sections.push_back(lines.Section(stations[i], i == 0 || i + 1 == stations.size(), few));
    MeshData mesh;
    // Faces point away from the middle of their own section: over an arch the bottom is high.
    AddLoft(mesh, sections, [&](std::size_t i) {
        return Vec3{0, (sections[i].front().y + sections[i][sections[i].size() / 2].y) * 0.5f, stations[i]};
    });
    // The opening: the flat of the top between the windscreen and the rear window, inside the
    // shoulders (the section's top corners, kOpening of the half width).
    std::vector<float> open;
    for (float z : stations)
        if (z >= lines.rwBase && z <= lines.wsBase + 1e-4f && lines.Top(z) >= b.beltLine - 1e-4f) open.push_back(z);
    if (open.size() >= 2) {
        auto inOpening = [&](const MeshVertex& v) {
            const float z = v.position[2];
            return v.position[1] >= b.beltLine - 1e-4f && z >= open.front() - 1e-4f && z <= open.back() + 1e-4f &&
                   std::abs(v.position[0]) <= lines.HalfWidth(z) * kOpening + 1e-4f;
        };
        std::vector<std::uint32_t> kept;
        kept.reserve(mesh.indices.size());
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const std::uint32_t* tri = &mesh.indices[t];
            if (inOpening(mesh.vertices[tri[0]]) && inOpening(mesh.vertices[tri[1]]) && inOpening(mesh.vertices[tri[2]])) continue;
            kept.insert(kept.end(), tri, tri + 3);
        }
        mesh.indices = std::move(kept);
        well = CabinWell(lines, open);
    }
    AddCap(mesh, sections.front(), {0, 0, -1});
    AddCap(mesh, sections.back(), {0, 0, 1});
    if (lines.bed) {
        // The bed: side walls and a tailgate standing on the floor behind the cab.
        const float back = b.rear + 0.02f, front = lines.rwBase - 0.07f, h = b.beltLine - lines.bedFloor;
        const float w = lines.HalfWidth((back + front) * 0.5f) * 0.97f;
        // From afar a bevel two centimetres wide is not seen.
        auto wall = [&](const Vec3& at, const Vec3& size) { coarse ? AddBox(mesh, at, size) : AddBevelBox(mesh, at, size, 0.02f); };
        for (float side : {-1.0f, 1.0f}) wall({side * (w - 0.03f), lines.bedFloor + h * 0.5f, (back + front) * 0.5f}, {0.06f, h, front - back});
        wall({0, lines.bedFloor + h * 0.5f, back + 0.03f}, {w * 2 - 0.06f, h, 0.06f});
    }
    return mesh;
}

/// The doors' shut lines down the sides, a handle on each door and the mirrors by the windscreen:
/// the lines and handles in the trim, the mirrors' housings in the paint.
void AddDoorsAndMirrors(const BodyLines& lines, BodyStyle style, MeshData& trim, MeshData& paint)
{
    const CarBodyShape& b = lines.b;
    const Profile& p = lines.p;
    auto belt = [&](float u) { return Lerp(lines.wsBase, lines.rwBase, u); };
    // The seams, front to back: behind the windscreen's foot, at the B pillar, ahead of the rear arch.
    std::vector<float> seams{lines.wsBase - 0.03f};
    if (p.bPillar > 0) seams.push_back(belt(p.bPillar));
    const float last = p.bPillar > 0 ? 1 - p.cPillar : p.sideGlassEnd < 1 ? p.sideGlassEnd : style == BodyStyle::Pickup ? 0.9f : 0.66f;
    seams.push_back(std::max(belt(last), -b.wheelZ + lines.archRadius + 0.06f));
    MeshBuilder t(trim);
    for (float sx : {-1.0f, 1.0f}) {
        const Vec3 out{sx, 0, 0};
        for (std::size_t k = 0; k < seams.size(); ++k) {
            const float z = seams[k];
            const std::vector<Vec3> ring = lines.Section(z, false);
            // The right side runs from ring[1] (the sill) up to ring[5] (the shoulder); the left mirrors it.
            for (int i = 2; i < 5; ++i) {
                const Vec3 a{sx * ring[std::size_t(i)].x + sx * 0.004f, ring[std::size_t(i)].y, z};
                const Vec3 c{sx * ring[std::size_t(i + 1)].x + sx * 0.004f, ring[std::size_t(i + 1)].y, z};
                t.FlatQuad(a + Vec3{0, 0, -0.006f}, a + Vec3{0, 0, 0.006f}, c + Vec3{0, 0, 0.006f}, c + Vec3{0, 0, -0.006f}, out);
            }
            if (k == 0) continue;
            // A handle just ahead of each door's rear seam, on the crease under the window.
            const Vec3 crease = ring[4];
            const float hz = z + 0.1f, x = sx * (crease.x + 0.005f), y = crease.y + 0.015f;
            t.FlatQuad({x, y - 0.014f, hz - 0.065f}, {x, y - 0.014f, hz + 0.065f}, {x, y + 0.014f, hz + 0.065f}, {x, y + 0.014f, hz - 0.065f}, out);
        }
        // The mirror: a housing from the foot of the windscreen's pillar out past the side.
        const float z = lines.wsBase - 0.14f, inner = lines.HalfWidth(b.cabinZ) * 0.9f, outer = lines.HalfWidth(z) + 0.12f;
        AddBox(paint, {sx * (inner + outer) * 0.5f, b.beltLine + 0.045f, z}, {outer - inner, 0.085f, 0.07f});
    }
}

enum class Skin { Paint, Glass, Trim };

/// The cabin above the belt: windscreen, side windows, rear window and roof, cut into cells that
/// are glass, paint (roof and pillars) or trim (the black surrounds).
struct Cabin {
    MeshData glass, paint, trim;
};

Cabin BuildCabin(const BodyLines& lines)
{
    const CarBodyShape& b = lines.b;
    const Profile& p = lines.p;
    const float baseF = lines.wsBase, baseR = lines.rwBase;
    const float roofF = baseF - p.wsRun * b.cabinLength, roofR = baseR + p.rearRun * b.cabinLength;
    const float y0 = b.beltLine, y1 = b.beltLine + b.cabinHeight;
    const float wb = lines.HalfWidth(b.cabinZ) * 0.93f, wr = wb * p.tumble;
    const Vec3 axis{0, y0 + b.cabinHeight * 0.3f, b.cabinZ};
    Cabin cabin;
    auto put = [&](Skin skin, const Vec3& a, const Vec3& c, const Vec3& d, const Vec3& e) {
        MeshData& into = skin == Skin::Glass ? cabin.glass : skin == Skin::Paint ? cabin.paint : cabin.trim;
        MeshBuilder(into).FlatQuad(a, c, d, e, (a + c + d + e) * 0.25f - axis);
    };

    // The sides: u runs from the windscreen (0) to the rear window (1), t from the belt to the roof.
    auto side = [&](float u, float t, float sx) {
        const float z = Lerp(Lerp(baseF, baseR, u), Lerp(roofF, roofR, u), t);
        return Vec3{sx * Lerp(wb, wr, t), Lerp(y0, y1, t), z};
    };
    struct Span {
        float from, to;
        bool glass;
    };
    std::vector<Span> spans;
    const float a = 0.07f;
    const float glassEnd = p.sideGlassEnd < 1 ? p.sideGlassEnd : 1 - p.cPillar;
    if (p.bPillar > 0)
        spans = {{0, a, false}, {a, p.bPillar - 0.035f, true}, {p.bPillar - 0.035f, p.bPillar + 0.035f, false},
                 {p.bPillar + 0.035f, glassEnd, true}, {glassEnd, 1, false}};
    else
        spans = {{0, a, false}, {a, glassEnd, true}, {glassEnd, 1, false}};
    const float rows[] = {0, 0.07f, 0.9f, 1};
    for (float sx : {-1.0f, 1.0f})
        for (const Span& s : spans)
            for (int r = 0; r < 3; ++r) {
                const Skin skin = r == 0 ? Skin::Trim : r == 2 || !s.glass ? Skin::Paint : Skin::Glass;
                put(skin, side(s.from, rows[r], sx), side(s.to, rows[r], sx), side(s.to, rows[r + 1], sx), side(s.from, rows[r + 1], sx));
            }

    // Windscreen and rear window: slightly bowed glass in a frame.
    auto face = [&](float s, float t, bool front) {
        const float w = Lerp(wb, wr, t);
        const float bow = 0.04f * (1 - (2 * s - 1) * (2 * s - 1)) * std::sin(kPi * t);
        const float z = front ? Lerp(baseF, roofF, t) + bow : Lerp(baseR, roofR, t) - bow;
        return Vec3{Lerp(-w, w, s), Lerp(y0, y1, t), z};
    };
    for (bool front : {true, false}) {
        const float edge = front ? 0.04f : 0.1f;
        const std::vector<float> cols = {0, edge, 0.28f, 0.5f, 0.72f, 1 - edge, 1};
        const std::vector<float> tRows = front ? std::vector<float>{0, 0.05f, 0.5f, 0.92f, 1}
                                               : std::vector<float>{0, p.sideGlassEnd < 1 ? 0.3f : 0.08f, 0.5f, 0.88f, 1};
        for (std::size_t c = 0; c + 1 < cols.size(); ++c)
            for (std::size_t r = 0; r + 1 < tRows.size(); ++r) {
                const bool inside = c > 0 && c + 2 < cols.size() && r > 0 && r + 2 < tRows.size();
                const Skin frame = front ? Skin::Trim : Skin::Paint;
                const Skin skin = inside ? Skin::Glass : (r + 2 == tRows.size() && front ? Skin::Paint : frame);
                put(skin, face(cols[c], tRows[r], front), face(cols[c + 1], tRows[r], front), face(cols[c + 1], tRows[r + 1], front),
                    face(cols[c], tRows[r + 1], front));
            }
    }
    // The roof.
    put(Skin::Paint, {-wr, y1, roofF}, {wr, y1, roofF}, {wr, y1, roofR}, {-wr, y1, roofR});
    if (lines.p.tumble >= 0.9f && lines.p.sideGlassEnd >= 1 && !lines.bed) {
        // Roof rails on the tall styles.
        for (float sx : {-1.0f, 1.0f})
            AddBevelBox(cabin.trim, {sx * wr * 0.8f, y1 + 0.03f, (roofF + roofR) * 0.5f}, {0.04f, 0.05f, (roofF - roofR) * 0.85f}, 0.012f);
    }
    return cabin;
}

/// A tyre with rounded shoulders, axle along x, centred on the wheel.
MeshData Tyre(float r, float hw, int sides)
{
    MeshData m;
    AddLathe(m,
             {{0.66f * r, -hw * 0.92f}, {0.9f * r, -hw}, {0.98f * r, -0.86f * hw}, {r, -0.55f * hw},
              {r, 0.55f * hw}, {0.98f * r, 0.86f * hw}, {0.9f * r, hw}, {0.66f * r, hw * 0.92f}},
             sides, true);
    return m;
}

/// A rim for a wheel on the car's right side (its face towards +x): lip, barrel, hub and spokes.
MeshData Rim(float r, float hw, int spokes, int sides)
{
    MeshData m;
    AddLathe(m, {{0.7f * r, 0.9f * hw}, {0.64f * r, 0.82f * hw}, {0.6f * r, 0.6f * hw}, {0.6f * r, -0.7f * hw}}, sides - 4, true);
    AddLathe(m, {{0.18f * r, 0.6f * hw}, {0.15f * r, 0.8f * hw}, {0, 0.8f * hw}}, 6, true);
    const float width = spokes == 8 ? 0.06f * r : 0.1f * r;
    const float front = 0.78f * hw, back = 0.62f * hw;
    MeshBuilder b(m);
    for (int i = 0; i < spokes; ++i) {
        const float ang = float(i) / float(spokes) * 2 * kPi;
        const Vec3 along{0, std::cos(ang), std::sin(ang)}, across{0, -std::sin(ang), std::cos(ang)};
        const Vec3 in = along * (0.15f * r), out = along * (0.62f * r);
        auto at = [&](const Vec3& c, float w, float x) { return Vec3{x, c.y, c.z} + across * w; };
        const float wi = width * 0.6f, wo = width * 0.4f;
        b.FlatQuad(at(in, -wi, front), at(out, -wo, front), at(out, wo, front), at(in, wi, front), {1, 0, 0});
        b.FlatQuad(at(in, wi, front), at(out, wo, front), at(out, wo, back), at(in, wi, back), across);
        b.FlatQuad(at(in, -wi, front), at(out, -wo, front), at(out, -wo, back), at(in, -wi, back), -across);
    }
    return m;
}

/// A wheel from afar: the tyre's tread and walls in eight sides, the rim a plain dished face.
MeshData FarTyre(float r, float hw)
{
    MeshData m;
    AddLathe(m, {{0.66f * r, -hw * 0.92f}, {r, -0.6f * hw}, {r, 0.6f * hw}, {0.66f * r, hw * 0.92f}}, 8, true);
    return m;
}

MeshData FarRim(float r, float hw)
{
    MeshData m;
    AddLathe(m, {{0.7f * r, 0.9f * hw}, {0.6f * r, 0.75f * hw}, {0, 0.75f * hw}}, 8, true);
    return m;
}

MeshData BrakeDisc(float r)
{
    MeshData m;
    AddLathe(m, {{0.2f * r, 0.02f}, {0.5f * r, 0.02f}, {0.5f * r, -0.02f}, {0.2f * r, -0.02f}}, 10, true);
    return m;
}

MeshData BevelBox(const Vec3& size, float bevel)
{
    MeshData m;
    AddBevelBox(m, {}, size, bevel);
    return m;
}

MeshData Moved(const MeshData& m, const Vec3& by)
{
    MeshData out;
    Append(out, m, by);
    return out;
}

BodyLines LinesOf(const CarSpec& spec)
{
    BodyLines lines;
    lines.b = CarBodyShapeOf(spec);
    const CarBodyShape& b = lines.b;
    lines.p = ProfileOf(spec.style);
    lines.bed = spec.style == BodyStyle::Pickup;
    lines.wsBase = b.cabinZ + b.cabinLength * 0.5f;
    lines.rwBase = b.cabinZ - b.cabinLength * 0.5f;
    lines.bedFloor = b.clearance + b.lower * 0.4f;
    lines.archRadius = b.wheelRadius * 1.12f + 0.03f;
    return lines;
}

/// A bevelled box turned by `turn` about its centre.
void AddTurnedBox(MeshData& into, const Vec3& centre, const Vec3& size, float bevel, const Quat& turn)
{
    MeshData box = BevelBox(size, bevel);
    for (MeshVertex& v : box.vertices) {
        const Vec3 p = turn * Vec3{v.position[0], v.position[1], v.position[2]} + centre;
        const Vec3 n = turn * Vec3{v.normal[0], v.normal[1], v.normal[2]};
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
    }
    Append(into, box);
}

/// A bevelled box turned by `turn` about `pivot`, its centre `offset` from the pivot before turning.
void AddPivotedBox(MeshData& into, const Vec3& pivot, const Vec3& offset, const Vec3& size, float bevel, const Quat& turn)
{
    AddTurnedBox(into, pivot + turn * offset, size, bevel, turn);
}

/// The seats, upholstered in the interior paint. Seen from outside through the windows plain
/// boxes do; the detailed ones have side bolsters, a reclined back and a headrest on posts. They
/// stay a little inside the catalogue's seats, which cover them when fitted.
MeshData Seats(const BodyLines& lines, bool rearBench, bool detailed)
{
    const CarBodyShape& b = lines.b;
    MeshData m;
    // The back leans 12 degrees; its top is kept under the roof lining.
    const Quat recline = Quat::Euler(detailed ? -12.0f : 0.0f, 0, 0);
    auto seat = [&](Vec3 at, float width, float depth, float backMax, float backBehind, bool bench) {
        const float base = at.y + 0.095f, backZ = at.z - backBehind;
        const float ceiling = b.beltLine + lines.Room(backZ - 0.08f) - 0.05f;
        const float back = std::clamp(ceiling - base, 0.12f, backMax);
        if (!detailed) {
            AddBox(m, at + Vec3{0, 0.06f, 0}, {width, 0.07f, depth});
            AddBox(m, {at.x, base + back * 0.5f, backZ}, {width, back, 0.065f});
            return std::pair{base + back, ceiling};
        }
        // Cushion with a rolled front edge and raised bolsters along its sides.
        AddBevelBox(m, at + Vec3{0, 0.055f, -0.01f}, {width - 0.02f, 0.07f, depth - 0.02f}, 0.025f);
        AddTurnedBox(m, at + Vec3{0, 0.07f, depth * 0.5f - 0.035f}, {0.07f, 0.06f, width - 0.03f}, 0.025f, Quat::Euler(0, 90, 0));
        const Vec3 pivot{at.x, base - 0.02f, backZ};
        AddPivotedBox(m, pivot, {0, back * 0.5f, 0}, {width - 0.04f, back, 0.075f}, 0.025f, recline);
        if (!bench)
            for (float side : {-1.0f, 1.0f}) {
                AddBevelBox(m, at + Vec3{side * (width * 0.5f - 0.04f), 0.1f, 0}, {0.08f, 0.06f, depth * 0.86f}, 0.025f);
                AddPivotedBox(m, pivot, {side * (width * 0.5f - 0.035f), back * 0.42f, 0.045f}, {0.07f, back * 0.8f, 0.1f}, 0.025f, recline);
            }
        const Vec3 top = pivot + recline * Vec3{0, back, 0};
        return std::pair{top.y, ceiling};
    };
    // A headrest on two posts above the back's top.
    auto headrest = [&](float x, float backTop, float z, float width) {
        const Vec3 top = Vec3{x, backTop, z} + recline * Vec3{0, 0.03f, 0};
        for (float side : {-1.0f, 1.0f}) AddTurnedBox(m, top + Vec3{side * width * 0.28f, 0.02f, 0}, {0.014f, 0.06f, 0.014f}, 0.004f, recline);
        AddPivotedBox(m, top, {0, 0.1f, 0.01f}, {width, 0.13f, 0.075f}, 0.03f, recline);
    };
    const Vec3 left = CarFrontSeat(b);
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 at{side * -left.x, left.y, left.z};
        const auto [top, ceiling] = seat(at, 0.44f, 0.44f, 0.5f, 0.2f, false);
        if (detailed && top + 0.17f < ceiling) headrest(at.x, top, at.z - 0.2f + (top - at.y) * 0.2f, 0.24f);
    }
    if (rearBench) {
        const Vec3 at = CarRearSeat(b);
        const auto [top, ceiling] = seat(at, 0.98f, 0.36f, 0.4f, 0.17f, true);
        if (detailed && top + 0.15f < ceiling)
            for (float side : {-1.0f, 1.0f}) headrest(side * 0.28f, top, at.z - 0.17f + (top - at.y) * 0.2f, 0.22f);
    }
    return m;
}

/// Where the gauge face stands, car space, and its size: in the binnacle that bulges out of the
/// dashboard in front of the driver, seen over the steering wheel's rim.
struct GaugeFace {
    Vec3 centre;
    float width, height;
};
GaugeFace GaugeFaceOf(const BodyLines& lines)
{
    const CarBodyShape& b = lines.b;
    const float eye = CarDriverEye(b).y - b.beltLine;
    const float height = std::clamp(eye - 0.14f, 0.06f, 0.1f);
    return {{-b.width * 0.2f, b.beltLine + 0.045f + height * 0.5f, CarDashZ(b) - 0.168f}, 0.22f, height};
}

/// The dashboard, in the "Dashboard" object's space (0.05 m over the belt at CarDashZ): a rounded
/// top running from the windscreen's foot to a lip over the driver's knees, then the face
/// stepping in underneath, across the cabin from door card to door card.
MeshData DashboardShape(const BodyLines& lines)
{
    const CarBodyShape& b = lines.b;
    const float dashZ = CarDashZ(b);
    const float run = lines.p.wsRun * b.cabinLength;
    // How far forward the windscreen is at height h over the belt, from the dash's middle.
    const auto glass = [&](float h) { return lines.wsBase - h / std::max(b.cabinHeight, 0.1f) * run - dashZ; };
    const std::vector<std::pair<float, float>> profile = {
        {glass(0.02f) - 0.01f, 0.02f},
        {std::min(glass(0.085f) - 0.012f, 0.06f), 0.085f},
        {std::max(-0.05f, std::min(glass(0.105f) - 0.012f, 0.0f)), 0.105f},
        {-0.07f, 0.11f},
        {-0.115f, 0.1f},
        {-0.135f, 0.075f},
        {-0.132f, 0.03f},
        {-0.118f, -0.04f},
        {-0.09f, -0.075f},
        {glass(0.02f) - 0.03f, -0.06f},
    };
    const float half = lines.HalfWidth(dashZ) * kOpening - 0.02f;
    const float up = 0.05f;
    std::vector<std::vector<Vec3>> sections;
    for (float x : {-half, half}) {
        std::vector<Vec3> ring;
        for (const auto& [z, h] : profile) ring.push_back({x, h - up, z});
        sections.push_back(std::move(ring));
    }
    MeshData m;
    const Vec3 centre{0, 0.02f - up, -0.05f};
    AddLoft(m, sections, [&](std::size_t) { return centre; });
    AddCap(m, sections[0], {-1, 0, 0});
    AddCap(m, sections[1], {1, 0, 0});
    return m;
}

/// The gauge face in the "Killometer" object's space: one quad facing the driver, the picture
/// upright on it, leaning back a little.
MeshData GaugeFaceQuad(const GaugeFace& face)
{
    MeshData m;
    MeshBuilder q(m);
    const float hw = face.width * 0.5f, hh = face.height * 0.5f, lean = face.height * 0.15f;
    q.FlatQuad({-hw, hh, lean}, {hw, hh, lean}, {hw, -hh, -lean}, {-hw, -hh, -lean}, {0, 0.15f, -1});
    return m;
}

/// The detailed cabin: the upper trim (`panels`, dashboard paint), door cards,
/// knee panels and console sides in the lighter cabin trim (`light`), the door cards' inserts and
/// the console's armrest in the interior paint (`upholstery`), and the dark bits (the binnacle,
/// vents, speakers, steering column, gear lever, pedals, door pulls); the light wire (`wire`)
/// along the front door cards.
void CabinPanels(const BodyLines& lines, bool rearBench, MeshData& panels, MeshData& light, MeshData& upholstery, MeshData& dark,
                 MeshData& wire)
{
    const CarBodyShape& b = lines.b;
    const float belt = b.beltLine;
    const float dashZ = CarDashZ(b), dashBack = dashZ - 0.125f;
    const Vec3 seat = CarFrontSeat(b);
    const float wellX = lines.HalfWidth(dashZ) * kOpening;
    // Door cards from the dash back past the seats (and along the rear seat on four-door cars):
    // a sill cap, a fabric insert, an armrest with a pull, a speaker low at the front.
    auto doorCard = [&](float side, float from, float to, bool front) {
        const float mid = (from + to) * 0.5f, length = to - from;
        const float x = side * (lines.HalfWidth(mid) * kOpening - 0.018f);
        const float floor = lines.WellFloor(mid);
        AddBevelBox(light, {x, (floor + belt) * 0.5f, mid}, {0.03f, belt - floor, length}, 0.01f);
        AddBevelBox(panels, {x - side * 0.012f, belt - 0.005f, mid}, {0.05f, 0.03f, length}, 0.012f);
        AddBox(upholstery, {x - side * 0.017f, belt - 0.15f, mid}, {0.006f, 0.12f, length * 0.78f});
        AddBevelBox(panels, {x - side * 0.045f, belt - 0.23f, mid + length * 0.05f}, {0.06f, 0.035f, length * 0.45f}, 0.012f);
        AddBevelBox(dark, {x - side * 0.02f, belt - 0.06f, to - 0.12f}, {0.015f, 0.025f, 0.08f}, 0.006f);
        if (front) AddBevelBox(dark, {x - side * 0.017f, floor + 0.11f, to - 0.14f}, {0.008f, 0.13f, 0.13f}, 0.035f);
        // The light wire runs under the sill cap, where it shows through the side glass.
        if (front) AddBox(wire, {x - side * 0.038f, belt - 0.028f, mid}, {0.01f, 0.012f, length * 0.9f});
    };
    const float doorFrom = seat.z - 0.35f, doorTo = dashBack;
    for (float side : {-1.0f, 1.0f}) {
        doorCard(side, doorFrom, doorTo, true);
        if (rearBench) {
            const float rearFrom = std::max(CarRearSeat(b).z - 0.3f, lines.rwBase + 0.05f);
            if (doorFrom - rearFrom > 0.2f) doorCard(side, rearFrom, doorFrom - 0.01f, false);
        }
    }
    // The console between the front seats, up to just under the gear lever, with an armrest.
    const float consoleFrom = seat.z - 0.2f, consoleTo = dashBack + 0.02f;
    const float consoleFloor = lines.WellFloor(consoleFrom);
    AddBevelBox(light, {0, (consoleFloor + belt - 0.1f) * 0.5f, (consoleFrom + consoleTo) * 0.5f},
                {0.19f, belt - 0.1f - consoleFloor, consoleTo - consoleFrom}, 0.02f);
    AddBevelBox(upholstery, {0, belt - 0.085f, consoleFrom + 0.14f}, {0.17f, 0.04f, 0.26f}, 0.015f);
    AddBevelBox(panels, {0, belt - 0.1f, (consoleFrom + 0.3f + consoleTo) * 0.5f}, {0.2f, 0.012f, consoleTo - consoleFrom - 0.3f}, 0.005f);
    const Vec3 lever{0, belt - 0.05f, b.cabinZ + b.cabinLength * 0.15f};
    AddBox(dark, lever + Vec3{0, 0.02f, 0}, {0.012f, 0.05f, 0.012f});
    AddBevelBox(dark, lever + Vec3{0, 0.05f, 0}, {0.028f, 0.04f, 0.028f}, 0.008f);
    AddBevelBox(dark, lever + Vec3{0, -0.04f, 0}, {0.08f, 0.012f, 0.1f}, 0.01f);
    // Under the dash: knee panels across the car and the centre stack down to the floor.
    AddBevelBox(light, {0, belt - 0.085f, dashBack + 0.05f}, {wellX * 2 - 0.04f, 0.1f, 0.1f}, 0.03f);
    const float stackFloor = lines.WellFloor(dashZ);
    AddBevelBox(panels, {0, (stackFloor + belt - 0.04f) * 0.5f, dashBack + 0.075f}, {0.24f, belt - 0.04f - stackFloor, 0.14f}, 0.02f);
    // The binnacle round the gauge face: a rounded hood bulging out of the dash's face.
    const GaugeFace face = GaugeFaceOf(lines);
    {
        const float base = face.centre.y - face.height * 0.5f - 0.02f, rx = face.width * 0.5f + 0.04f, ry = face.height + 0.045f;
        auto ring = [&](float z, float scale) {
            std::vector<Vec3> r;
            for (int i = 0; i <= 10; ++i) {
                const float a = float(i) / 10.0f * 3.14159265f;
                const float c = std::cos(a), s = std::sin(a);
                r.push_back({face.centre.x + rx * scale * std::copysign(std::sqrt(std::abs(c)), c), base + ry * scale * std::sqrt(std::max(s, 0.0f)), z});
            }
            return r;
        };
        const std::vector<std::vector<Vec3>> sections = {ring(face.centre.z - 0.012f, 1.0f), ring(dashZ - 0.02f, 0.85f)};
        const Vec3 centre{face.centre.x, base + ry * 0.4f, 0};
        AddLoft(dark, sections, [&](std::size_t s) { return Vec3{centre.x, centre.y, sections[s][0].z}; });
        AddCap(dark, sections[0], {0, 0, -1});
    }
    // Vents on the dash's face, two at the ends and two in the middle above the switches.
    for (float x : {-b.width * 0.36f, -0.075f, 0.075f, b.width * 0.36f})
        if (std::abs(x - face.centre.x) > face.width * 0.5f + 0.1f) AddBevelBox(dark, {x, belt + 0.055f, dashZ - 0.135f}, {0.11f, 0.045f, 0.012f}, 0.008f);
    // The steering column, from behind the wheel's hub into the dash.
    const Vec3 hub = CarSteeringHub(b);
    const Quat tilt = Quat::Euler(kSteeringTilt, 0, 0);
    const Vec3 forward = tilt * Vec3{0, 0, 1};
    const float column = std::max(0.08f, (dashBack - hub.z) / std::max(forward.z, 0.3f) + 0.05f);
    AddTurnedBox(dark, hub + forward * (0.03f + column * 0.5f), {0.07f, 0.08f, column}, 0.025f, tilt);
    // Pedals: inside the catalogue's.
    const Vec3 pedals{-b.width * 0.19f, belt - 0.25f, b.cabinZ + b.cabinLength * 0.45f};
    AddBox(dark, pedals + Vec3{-0.08f, 0, 0}, {0.045f, 0.075f, 0.008f});
    AddBox(dark, pedals + Vec3{0.04f, 0, 0}, {0.065f, 0.075f, 0.008f});
}

} // namespace

CarWheelMeshes BuildWheelMeshes(const CarSpec& spec, int spokes, int sides)
{
    const CarBodyShape b = CarBodyShapeOf(spec);
    const float hw = b.wheelWidth * 0.5f;
    CarWheelMeshes out;
    out.tyre = CustomMesh(Tyre(b.wheelRadius, hw, sides));
    MeshData rim = Rim(b.wheelRadius, hw, spokes, sides);
    out.rimLeft = CustomMesh(MirroredX(rim));
    out.rimRight = CustomMesh(std::move(rim));
    // A car in the street seen from afar: its spokes are a pixel or two.
    const MeshData farRim = FarRim(b.wheelRadius, hw);
    out.tyre.coarse = std::make_shared<const MeshData>(FarTyre(b.wheelRadius, hw));
    out.rimLeft.coarse = std::make_shared<const MeshData>(MirroredX(farRim));
    out.rimRight.coarse = std::make_shared<const MeshData>(farRim);
    for (Mesh* m : {&out.tyre, &out.rimLeft, &out.rimRight}) m->coarseFrom = kFarBodyDistance;
    return out;
}

float CarBodyTopAt(const CarSpec& spec, float z) { return LinesOf(spec).Top(z); }

CarMeshes BuildCarMeshes(const CarSpec& spec)
{
    CarMeshes out;
    const BodyLines lines = LinesOf(spec);
    const CarBodyShape& b = lines.b;
    const unsigned variant = VariantOf(spec.name);
    const Vec3 bodyCentre = spec.design.bodyCenter;

    MeshData well, farWell;
    out.body = CustomMesh(Moved(LowerBody(lines, well), -bodyCentre));
    out.well = CustomMesh(std::move(well));
    out.bodyFar = std::make_shared<const MeshData>(Moved(LowerBody(lines, farWell, 1), -bodyCentre));
    out.bodyFarthest = std::make_shared<const MeshData>(Moved(LowerBody(lines, farWell, 2), -bodyCentre));
    Cabin cabin = BuildCabin(lines);
    out.cabinCentre = {0, b.beltLine + b.cabinHeight * 0.5f, b.cabinZ};
    MeshData glass = Moved(cabin.glass, -out.cabinCentre);
    out.glassInside = CustomMesh(Inverted(glass));
    out.glass = CustomMesh(std::move(glass));

    // Lamps sit on the nose and the tail, under the ends of the hood and the deck.
    const float noseTop = b.clearance + b.lower * lines.p.noseTop - 0.035f;
    const float tailTop = lines.bed ? b.beltLine - 0.03f : b.clearance + b.lower * lines.p.tailTop - 0.035f;
    const int lampKind = int(variant / 3 % 3);
    const Vec3 lamp = lampKind == 0 ? Vec3{b.width * 0.24f, 0.07f, 0.06f} : lampKind == 1 ? Vec3{b.width * 0.16f, 0.11f, 0.06f}
                                                                                           : Vec3{b.width * 0.2f, 0.09f, 0.06f};
    const bool tallTail = spec.style == BodyStyle::Suv || spec.style == BodyStyle::Van || spec.style == BodyStyle::Hatch ||
                          spec.style == BodyStyle::Pickup;
    const Vec3 tail = spec.style == BodyStyle::Sports ? Vec3{b.width * 0.38f, 0.06f, 0.05f}
                      : tallTail                      ? Vec3{b.width * 0.12f, 0.2f, 0.05f}
                                                      : Vec3{b.width * 0.24f, 0.08f, 0.05f};
    const float lampY = std::max(b.clearance + b.lower * 0.3f, std::min(b.clearance + b.lower * 0.7f, noseTop - lamp.y * 0.5f - 0.01f));
    const float tailY = std::max(b.clearance + b.lower * 0.3f, std::min(b.clearance + b.lower * 0.78f, tailTop - tail.y * 0.5f - 0.01f));
    const float lampX = std::min(b.width * 0.34f, lines.HalfWidth(b.front) * 0.88f - lamp.x * 0.5f);
    const float tailX = spec.style == BodyStyle::Sports ? b.width * 0.2f
                                                         : std::min(b.width * 0.36f, lines.HalfWidth(b.rear) * 0.88f - tail.x * 0.5f);
    for (int i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        out.frontLampAt[i] = {side * lampX, lampY, b.front - 0.015f};
        out.rearLampAt[i] = {side * tailX, tailY, b.rear + 0.012f};
    }
    {
        // An oval on the road from a metre ahead of the nose to twenty-four, as a fan round its
        // middle with the fading picture's middle there (seen from behind the car, its first
        // metres are hidden by the car). It rises a little away from the car, which dips its
        // nose when it brakes.
        MeshData pool;
        MeshBuilder q(pool);
        const Vec3 up{0, 1, 0};
        const float nearY = 0.06f - lampY, farY = 0.3f - lampY, nearZ = 1, farZ = 24;
        const auto height = [&](float z) { return nearY + (farY - nearY) * (z - nearZ) / (farZ - nearZ); };
        const float cz = (nearZ + farZ) * 0.5f, rz = (farZ - nearZ) * 0.5f, rx = 2.6f;
        const std::uint32_t c = q.Vertex({0, height(cz), cz}, up, 0.5f, 0.5f);
        constexpr int kSides = 14;
        for (int i = 0; i < kSides; ++i) {
            const float a = float(i) / kSides * 2 * 3.14159265f;
            const float z = cz + std::sin(a) * rz;
            // Wider ahead, where the beams have spread.
            const float x = std::cos(a) * rx * (0.75f + 0.25f * (z - nearZ) / (farZ - nearZ) * 2);
            q.Vertex({x, height(z), z}, up, 0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        }
        for (int i = 0; i < kSides; ++i) q.Triangle(c, c + 1 + std::uint32_t(i), c + 1 + std::uint32_t((i + 1) % kSides), up);
        out.headlightPool = CustomMesh(std::move(pool));
    }
    out.frontLamp = CustomMesh(BevelBox(lamp, 0.02f));
    out.rearLamp = CustomMesh(BevelBox(tail, 0.015f));
    out.frontLampSize = lamp;
    out.rearLampSize = tail;
    const float roofF = lines.wsBase - lines.p.wsRun * b.cabinLength, roofR = lines.rwBase + lines.p.rearRun * b.cabinLength;
    out.roofCentre = {0, b.beltLine + b.cabinHeight, (roofF + roofR) * 0.5f};
    out.roofSize = {lines.HalfWidth(b.cabinZ) * 0.93f * lines.p.tumble * 2, 0, roofF - roofR};
    out.hoodBack = lines.wsBase;

    // Trim: the cabin's surrounds, a grille between the lamps, the bed's liner.
    MeshData trim = std::move(cabin.trim);
    AddDoorsAndMirrors(lines, spec.style, trim, cabin.paint);
    const bool bigGrille = spec.style == BodyStyle::Suv || spec.style == BodyStyle::Pickup || spec.style == BodyStyle::Van;
    const Vec3 grille = bigGrille ? Vec3{b.width * 0.44f, 0.16f, 0.05f} : Vec3{b.width * 0.3f, 0.08f, 0.04f};
    AddBevelBox(trim, {0, std::max(lampY - 0.02f, b.clearance + grille.y * 0.5f + 0.08f), b.front - 0.02f}, grille, 0.015f);
    if (lines.bed) {
        const float back = b.rear + 0.06f, front = lines.rwBase - 0.09f;
        AddBox(trim, {0, lines.bedFloor + 0.01f, (back + front) * 0.5f}, {lines.HalfWidth(b.cabinZ) * 2 - 0.16f, 0.02f, front - back});
    }
    out.trim = CustomMesh(std::move(trim));
    out.roofInside = CustomMesh(Inverted(cabin.paint));
    out.roof = CustomMesh(std::move(cabin.paint));

    const Vec3 bumper{b.width * 0.96f, b.lower * 0.3f, 0.14f};
    out.bumperFront = CustomMesh(BevelBox(bumper, 0.045f));
    out.bumperRear = out.bumperFront;

    CarWheelMeshes wheels = BuildWheelMeshes(spec, variant % 3 == 0 ? 5 : variant % 3 == 1 ? 6 : 8, 16);
    out.tyre = std::move(wheels.tyre);
    out.rimLeft = std::move(wheels.rimLeft);
    out.rimRight = std::move(wheels.rimRight);
    out.brakeDisc = CustomMesh(BrakeDisc(b.wheelRadius));

    MeshData plate;
    AddBox(plate, {}, {0.52f, 0.12f, 0.01f});
    out.plate = CustomMesh(std::move(plate));
    out.exhaust = CustomMesh(BevelBox({0.09f, 0.09f, 0.2f}, 0.025f));
    if (lines.bed) {
        // A pickup's trunk is the tool box across the front of the bed.
        const float z = lines.rwBase - 0.32f;
        out.trunkLid = CustomMesh(BevelBox({b.width * 0.84f, 0.05f, 0.42f}, 0.015f));
        out.trunkAt = {0, b.beltLine + 0.025f, z};
        MeshData box = out.trim.data ? *out.trim.data : MeshData{};
        AddBevelBox(box, {0, (b.beltLine + lines.bedFloor) * 0.5f, z}, {b.width * 0.82f, b.beltLine - lines.bedFloor, 0.4f}, 0.02f);
        out.trim = CustomMesh(std::move(box));
    } else {
        // The lid lies on the flat of the deck between the rear window and the tail.
        const float lid = std::clamp(lines.rwBase - b.rear - 0.14f, 0.2f, b.length * 0.22f);
        out.trunkLid = CustomMesh(BevelBox({b.width * 0.84f, 0.03f, lid}, 0.012f));
        out.trunkAt = {0, b.beltLine + 0.012f, b.rear + 0.1f + lid * 0.5f};
    }
    const bool rearBench = spec.style != BodyStyle::Coupe && spec.style != BodyStyle::Sports && spec.style != BodyStyle::Pickup;
    out.interior = CustomMesh(Seats(lines, rearBench, false));
    MeshData panels, light, dark, wire, upholstery = Seats(lines, rearBench, true);
    CabinPanels(lines, rearBench, panels, light, upholstery, dark, wire);
    out.lightWire = CustomMesh(std::move(wire));
    out.seatsDetailed = CustomMesh(std::move(upholstery));
    out.cabinPanels = CustomMesh(std::move(panels));
    out.cabinTrim = CustomMesh(std::move(light));
    out.cabinDark = CustomMesh(std::move(dark));
    out.dashboard = CustomMesh(DashboardShape(lines));
    const GaugeFace face = GaugeFaceOf(lines);
    out.gaugeFace = CustomMesh(GaugeFaceQuad(face));
    out.dashboardAt = {0, b.beltLine + 0.05f, CarDashZ(b)};
    out.gaugeFaceAt = face.centre - out.dashboardAt;

    for (const Mesh* m : {&out.body, &out.roof, &out.glass, &out.glassInside, &out.trim, &out.bumperFront, &out.bumperRear,
                          &out.frontLamp, &out.frontLamp, &out.rearLamp, &out.rearLamp, &out.plate, &out.plate, &out.exhaust,
                          &out.trunkLid, &out.interior, &out.well, &out.roofInside})
        out.vertices += int(m->data->vertices.size());
    for (const Mesh* m : {&out.tyre, &out.rimLeft, &out.brakeDisc}) out.vertices += 4 * int(m->data->vertices.size());
    return out;
}

void AddCarLook(GameObject& parent, const CarSpec& spec, const CarMeshes& meshes, const CarLookPaints& paints, bool wheels)
{
    Scene& scene = parent.GetScene();
    GameObject* look = scene.CreateObject("Look", &parent);
    auto piece = [&](const char* name, Vec3 at, const Mesh& mesh, const MaterialPtr& material) {
        GameObject* o = scene.CreateObject(name, look);
        o->localPosition = at;
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->materials = {material};
        return r;
    };
    Mesh body = meshes.body;
    body.coarse = meshes.bodyFar;
    body.coarseFrom = kFarBodyDistance;
    body.coarsest = meshes.bodyFarthest;
    body.coarsestFrom = kFarthestBodyDistance;
    piece("Body", spec.design.bodyCenter, body, paints.body);
    piece("Roof", {}, meshes.roof, paints.body);
    piece("Cabin", meshes.cabinCentre, meshes.glass, paints.glass);
    piece("Trim", {}, meshes.trim, paints.trim);
    piece("Well", {}, meshes.well, paints.trim);
    const float lower = spec.design.bodySize.y, front = spec.design.bodySize.z * 0.5f;
    piece("Bumper Front", spec.design.bodyCenter + Vec3{0, -lower * 0.3f, front}, meshes.bumperFront, paints.trim);
    piece("Bumper Rear", spec.design.bodyCenter + Vec3{0, -lower * 0.3f, -front}, meshes.bumperRear, paints.trim);
    for (int i = 0; i < 2; ++i) {
        piece("FrontLamp", meshes.frontLampAt[i], meshes.frontLamp, paints.frontLamp)->castShadows = false;
        piece("RearLamp", meshes.rearLampAt[i], meshes.rearLamp, paints.rearLamp)->castShadows = false;
    }
    if (!wheels) return;
    const VehicleDesign& d = spec.design;
    const float x = d.trackWidth * 0.5f, z = d.wheelbase * 0.5f;
    for (const Vec3 at : {Vec3{-x, d.wheelRadius, z}, Vec3{x, d.wheelRadius, z}, Vec3{-x, d.wheelRadius, -z}, Vec3{x, d.wheelRadius, -z}}) {
        piece("Tyre", at, meshes.tyre, paints.tyre);
        piece("Rim", at, at.x < 0 ? meshes.rimLeft : meshes.rimRight, paints.rim);
    }
}

} // namespace sg
