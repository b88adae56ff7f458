/*
 * Finds which colliders overlap in each step, turns changes in that set into enter and exit
 * callbacks, and answers ray casts. Both paths work from world-space shapes derived afresh from
 * each collider's object, so the lists and grid cells hold only pointers, never poses. Dispatch
 * compacts the collider list, syncs the grid, gathers overlaps and reported contacts, compares
 * them with the previous step's pairs and then calls components. Raycast syncs the same grid
 * itself, so it sees objects moved since the last step. Registration order, kept in the collider
 * list, decides callback order and ties between equally near hits.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/object_ref.h"
#include "platform/scene.h"

namespace sg {

// A snapshot that holds only as long as its objects stay put; FindOverlaps fills a list of them
// each step, while a ray builds one per collider it tries.
struct PhysicsWorld::Shape {
    Collider* collider;
    GameObject* root;
    bool moving;
    bool trigger;
    bool sphere;
    Vec3 center;
    Vec3 axis[3];
    Vec3 half;      // box half extents along the axes
    float radius;   // sphere radius; for boxes the bounding radius
    Vec3 extent;    // half size of the world-aligned bounding box
};

namespace {
using WorldShape = PhysicsWorld::Shape;

// Where a collider is and how big: centre, half sizes and bounding radius; its turn in `r`.
void PlaceCentre(const Collider* c, WorldShape& s, Quat& r)
{
    // The centre offset is scaled first, then turned, then moved. Sizes use absolute scale, so a
    // mirrored object still has positive extents: size 2 at scale -3 gives a half size of 3.
    const GameObject& o = c->gameObject();
    Vec3 position, scale;
    o.WorldPose(position, r, scale);
    s.sphere = c->shape == Collider::Shape::Sphere;
    s.center = position + r * scale.Scaled(c->center);
    if (s.sphere) {
        // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 at
        // scale (1, -3, 2) becomes 1.5.
        s.radius = c->radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        s.half = {s.radius, s.radius, s.radius};
    } else {
        s.half = {std::abs(c->size.x * scale.x) * 0.5f, std::abs(c->size.y * scale.y) * 0.5f,
                  std::abs(c->size.z * scale.z) * 0.5f};
        // The half diagonal, so the bounding sphere reaches the corners: half sizes (1, 2, 2) give
        // 3.
        s.radius = s.half.Length();
    }
}

// Kept apart from PlaceCentre so that a ray can reject a box by its bounding sphere before paying
// for three rotations.
void PlaceAxes(const Quat& r, WorldShape& s)
{
    s.axis[0] = r * Vec3::Right();
    s.axis[1] = r * Vec3::Up();
    s.axis[2] = r * Vec3::Forward();
}

void PlaceShape(const Collider* c, WorldShape& s)
{
    Quat r;
    PlaceCentre(c, s, r);
    PlaceAxes(r, s);
}

// Half size of the world-aligned box around a placed shape.
void BoundShape(WorldShape& s)
{
    if (s.sphere) {
        s.extent = s.half;
    } else {
        // Each local axis adds the absolute value of its world component times its half size. A
        // box with half sizes of 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 in x
        // and z, and still 1 in y.
        auto along = [&s](float Vec3::*c) {
            return std::abs(s.axis[0].*c) * s.half.x + std::abs(s.axis[1].*c) * s.half.y + std::abs(s.axis[2].*c) * s.half.z;
        };
        s.extent = {along(&Vec3::x), along(&Vec3::y), along(&Vec3::z)};
    }
}

WorldShape MakeShape(Collider* c)
{
    GameObject& o = c->gameObject();
    PhysicsWorld::Shape s{};
    s.collider = c;
    s.root = o.Root();
    s.moving = c->AttachedRigidbody() != nullptr;
    s.trigger = c->isTrigger;
    PlaceShape(c, s);
    BoundShape(s);
    return s;
}

// Two convex boxes are apart exactly when some axis separates them, and 15 candidates suffice:
// three face axes of each box and nine cross products of their edges. One separating axis ends the
// test; boxes that just touch count as overlapping.
bool BoxBox(const PhysicsWorld::Shape& a, const PhysicsWorld::Shape& b)
{
    // Separating-axis test of two oriented boxes.
    float R[3][3], AbsR[3][3];
    const float ea[3] = {a.half.x, a.half.y, a.half.z};
    const float eb[3] = {b.half.x, b.half.y, b.half.z};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = a.axis[i].Dot(b.axis[j]);
            // Nearly parallel edges give a cross product close to zero, where both sides of the
            // comparison shrink to rounding noise. The small addition keeps that noise from being
            // taken for a gap.
            AbsR[i][j] = std::abs(R[i][j]) + 1e-6f;
        }
    Vec3 d = b.center - a.center;
    // The offset between centres in a's own frame, so that a's face axes need no further
    // projection.
    const float t[3] = {d.Dot(a.axis[0]), d.Dot(a.axis[1]), d.Dot(a.axis[2])};
    for (int i = 0; i < 3; ++i)
        if (std::abs(t[i]) > ea[i] + eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2]) return false;
    // The same test on b's face axes: the offset is projected through the matching column of R,
    // and now a's half sizes are the ones that need projecting.
    for (int j = 0; j < 3; ++j)
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) >
            ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j] + eb[j])
            return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The other two axes of each box, cyclically. For i = 0 and j = 2 they are 1, 2 and 0,
            // 1; an edge never contributes to the radius along its own cross product, so only
            // these appear.
            int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    return true;
}

// Clamps the offset along each box axis to the half size, which gives the nearest surface point
// for p outside and p itself for p inside. An inside centre therefore lies at distance zero and
// always overlaps.
Vec3 ClosestOnBox(const PhysicsWorld::Shape& box, const Vec3& p)
{
    Vec3 d = p - box.center;
    Vec3 q = box.center;
    const float e[3] = {box.half.x, box.half.y, box.half.z};
    for (int i = 0; i < 3; ++i) q += box.axis[i] * Clamp(d.Dot(box.axis[i]), -e[i], e[i]);
    return q;
}

bool Overlap(const PhysicsWorld::Shape& a, const PhysicsWorld::Shape& b)
{
    // Cheap rejection by bounding spheres. For two spheres these are the real radii, so passing
    // this line already settles the answer.
    if ((a.center - b.center).Length() > a.radius + b.radius) return false;
    if (a.sphere && b.sphere) return true;
    if (a.sphere) return (ClosestOnBox(b, a.center) - a.center).Length() <= a.radius;
    if (b.sphere) return (ClosestOnBox(a, b.center) - b.center).Length() <= b.radius;
    return BoxBox(a, b);
}

// Needs a unit `dir`, since the quadratic is solved with a leading coefficient of 1. From the
// origin along z to a sphere of radius 1 at z = 5: b = -5, c = 24, disc = 1, so t = 4 and the
// normal points back along -z.
bool RaySphere(const Vec3& o, const Vec3& dir, const PhysicsWorld::Shape& s, float& t, Vec3& n)
{
    Vec3 m = o - s.center;
    float b = m.Dot(dir), c = m.Dot(m) - s.radius * s.radius;
    // Starting outside and heading away from the centre cannot hit. From inside, c is not
    // positive, the test goes on and t is clamped to 0.
    if (c > 0 && b > 0) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    n = (o + dir * t - s.center).Normalized();
    return true;
}

// Cuts the ray against the three pairs of parallel faces and keeps the span of t that lies within
// all of them; an empty span is a miss.
bool RayBox(const Vec3& o, const Vec3& dir, const PhysicsWorld::Shape& s, float& t, Vec3& n)
{
    // Starting at 0 drops whatever lies behind the origin: a box wholly behind ends with tMax
    // below zero.
    float tMin = 0, tMax = 1e30f;
    int hitAxis = -1;
    float hitF = 0;
    Vec3 p = s.center - o;
    const float e[3] = {s.half.x, s.half.y, s.half.z};
    for (int i = 0; i < 3; ++i) {
        float ea = s.axis[i].Dot(p), f = s.axis[i].Dot(dir);
        if (std::abs(f) > 1e-9f) {
            // Distances to the two faces of this axis. A box centred 10 ahead with half size 1
            // gives 11 and 9, swapped to enter at 9 and leave at 11.
            float t1 = (ea + e[i]) / f, t2 = (ea - e[i]) / f;
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > tMin) {
                tMin = t1;
                hitAxis = i;
                hitF = f;
            }
            tMax = std::min(tMax, t2);
            if (tMin > tMax) return false;
        } else if (-ea - e[i] > 0 || -ea + e[i] < 0) {
            return false;
        }
    }
    t = tMin;
    // The face entered last is the one hit, and its normal opposes the ray. If no entry lay ahead
    // the ray started within the box, so t is 0 and the normal is simply the reverse of the
    // direction.
    n = hitAxis >= 0 ? s.axis[hitAxis] * (hitF > 0 ? -1.0f : 1.0f) : -dir;
    return true;
}

// Checked at the moment of use, so a collider can be switched off and on without being taken out
// of the grid or the lists.
bool Live(const Collider* c) { return c->gameObject().ActiveInHierarchy() && !c->IsDestroyed() && c->IsEnabled(); }

// The collider's own object hears its contacts, and so does the body it belongs to.
template <class F> void ForListeners(Collider& self, F&& call)
{
    GameObject* own = &self.gameObject();
    Rigidbody* body = self.AttachedRigidbody();
    // With the body on the collider's own object there is a single listener, and the loop below
    // skips the null so that it is not told twice.
    GameObject* bodyObject = body ? &body->gameObject() : nullptr;
    for (GameObject* target : {own, bodyObject == own ? nullptr : bodyObject}) {
        if (!target) continue;
        // Goes by index and asks for the size again each turn, because a callback may add
        // components and an iterator into the list would not survive that.
        for (std::size_t i = 0; i < target->Components().size(); ++i) call(*target->Components()[i]);
    }
}

void SendTrigger(Collider& self, Collider& other, bool enter)
{
    ForListeners(self, [&](Component& c) {
        if (enter) c.OnTriggerEnter(other);
        else c.OnTriggerExit(other);
    });
}

void SendCollision(Collider& self, Collider& other, const Vec3& point, const Vec3& relVel)
{
    Collision col{&other, &other.gameObject(), point, relVel};
    ForListeners(self, [&](Component& c) { c.OnCollisionEnter(col); });
}

} // namespace

const std::string& Collider::Tag() const { return gameObject().tag; }

void Collider::OnDestroy() {}

const std::string& Collision::Tag() const { return gameObject->tag; }

/// One ray against colliders, one at a time, keeping the nearest hit; of equal distances the
/// earlier registered collider, so the answer does not depend on the order they are tried in.
struct PhysicsWorld::RayTest {
    Vec3 origin, dir;
    float maxDistance;
    std::uint32_t layerMask;
    bool hitTriggers;
    bool found = false;
    RaycastHit hit;

    // Filters first, then geometry from cheap to costly. The pose is read here and not from the
    // grid, so a hit always reflects where the object stands now.
    void Try(Collider* c)
    {
        if (!Live(c) || (c->isTrigger && !hitTriggers)) return;
        const int layer = c->gameObject().layer;
        // Layers outside 0 to 31 are never hit, even with kAllLayers, and the range check also
        // keeps the shift defined. Layer 3 tests bit value 8.
        if (layer < 0 || layer > 31 || !(layerMask & (1u << layer))) return;
        PhysicsWorld::Shape s{};
        Quat turn;
        PlaceCentre(c, s, turn);
        // A box lies within its bounding sphere (taken a little larger against rounding): a ray
        // that misses the sphere, or meets it beyond the reach, cannot hit the box.
        if (!s.sphere) {
            const Vec3 m = origin - s.center;
            const float r = s.radius * 1.001f + 1e-3f;
            const float b = m.Dot(dir), cc = m.Dot(m) - r * r;
            if (cc > 0 && b > 0) return;
            const float disc = b * b - cc;
            if (disc < 0) return;
            // The ray enters the sphere no later than the box within it, so a sphere entered
            // beyond the reach rules out the box. From inside the sphere this value is negative
            // and passes.
            if (-b - std::sqrt(disc) > maxDistance) return;
            PlaceAxes(turn, s);
        }
        float t;
        Vec3 n;
        const bool ok = s.sphere ? RaySphere(origin, dir, s, t, n) : RayBox(origin, dir, s, t, n);
        if (!ok || t > maxDistance) return;
        // Replaces the hit only when nearer, or equally near with a lower index. Grid order and
        // list order therefore lead to the same collider.
        if (found && (t > hit.distance || (t == hit.distance && c->m_index > hit.collider->m_index))) return;
        found = true;
        hit = {c, origin + dir * t, n, t};
    }
};

namespace {
// Where the grid holds a collider, stored in its m_kind. Remove relies on it to know which list or
// cells to clear, so it must change together with them.
enum Kind : std::uint8_t { kPending, kMoving, kWide, kInCells };

} // namespace

// Fixed colliders binned by their world box into square columns over x and z (the city is flat);
// moving ones, and fixed ones too wide for the cells or outside them, are tried one by one. A
// collider stands in every cell its box, grown by `margin`, touches: the margin keeps rounding in
// the walk from ever skipping a cell where the ray meets it.
struct PhysicsWorld::Grid {
    // Null until Attach; without it Sync does nothing and Raycast falls back to trying every
    // collider.
    Engine* engine = nullptr;
    int reader = -1;
    // The scenes seen at the last sync. A Ref reads null once its scene is gone, so a new scene at
    // the same address is still recognised as new.
    Ref<const Scene> scenes[2];
    unsigned long long structure[2] = {};

    float minX = 0, minZ = 0, cell = 1, margin = 0.05f;
    int nx = 0, nz = 0;
    std::vector<std::vector<Collider*>> cells;
    std::vector<Collider*> moving, wide;
    std::size_t fixedCount = 0;  ///< in `wide` or in cells
    std::size_t outside = 0;     ///< in `wide` only for lying outside the cells
    std::size_t pendingFrom = 0; ///< the world's colliders from here on have not been placed yet
    // The number of the current ray. A collider standing in several cells is tried once, as its
    // m_seen then equals the stamp.
    std::uint32_t stamp = 0;
    std::vector<GameObject*> changed;
    std::vector<Collider*> scratch;
    std::vector<std::pair<GameObject*, bool>> stack;

    static constexpr int kWideCells = 64;

    // Meant for kMoving and kWide only, the two kinds that keep their place in m_slot.
    std::vector<Collider*>& ListOf(std::uint8_t kind) { return kind == kMoving ? moving : wide; }

    void Remove(Collider* c)
    {
        if (c->m_kind == kMoving || c->m_kind == kWide) {
            std::vector<Collider*>& list = ListOf(c->m_kind);
            // Fills the gap with the last entry and corrects that entry's slot, so removal costs
            // the same at any length. It also holds when c is itself the last. List order is lost,
            // which RayTest makes up for by comparing indices.
            list[c->m_slot] = list.back();
            list[c->m_slot]->m_slot = c->m_slot;
            list.pop_back();
        } else if (c->m_kind == kInCells) {
            // Uses the cell range remembered when c was placed, not one worked out from its
            // present pose, which may already have changed. The range stays valid because Rebuild
            // resets every placed fixed collider before it alters the grid.
            for (int z = c->m_cells[1]; z <= c->m_cells[3]; ++z)
                for (int x = c->m_cells[0]; x <= c->m_cells[2]; ++x) {
                    std::vector<Collider*>& in = cells[std::size_t(z) * std::size_t(nx) + std::size_t(x)];
                    *std::find(in.begin(), in.end(), c) = in.back();
                    in.pop_back();
                }
        }
        if (c->m_kind == kWide || c->m_kind == kInCells) --fixedCount;
        c->m_kind = kPending;
    }

    void AddTo(std::uint8_t kind, Collider* c)
    {
        std::vector<Collider*>& list = ListOf(kind);
        c->m_kind = kind;
        c->m_slot = std::uint32_t(list.size());
        list.push_back(c);
    }

    enum Fit { kFits, kTooWide, kOutside };

    // Cells of a fixed collider's grown box.
    Fit CellsOf(Collider* c, int out[4]) const
    {
        // No grid laid out yet: everything fixed goes to the wide list until Rebuild makes cells.
        if (nx == 0) return kOutside;
        WorldShape s{};
        PlaceShape(c, s);
        BoundShape(s);
        const float lo[2] = {s.center.x - s.extent.x - margin - minX, s.center.z - s.extent.z - margin - minZ};
        // With minX = -100, cell = 40 and margin 0.05, a box from -5 to 5 in x becomes 94.95 to
        // 105.05 and falls in column 2 alone.
        const float hi[2] = {s.center.x + s.extent.x + margin - minX, s.center.z + s.extent.z + margin - minZ};
        const int n[2] = {nx, nz};
        for (int k = 0; k < 2; ++k) {
            if (!(lo[k] >= 0) || !(hi[k] < float(n[k]) * cell)) return kOutside; // a NaN too
            out[k] = std::min(n[k] - 1, int(lo[k] / cell));
            out[k + 2] = std::min(n[k] - 1, int(hi[k] / cell));
        }
        // Caps how many cells one collider is written into: 8 by 8 still fits, 9 by 8 goes to the
        // wide list.
        return (out[2] - out[0] + 1) * (out[3] - out[1] + 1) <= kWideCells ? kFits : kTooWide;
    }

    // Puts a collider where it belongs, and returns early when that is where it already is.
    // Staying in the same cells needs no update even though it moved, since its pose is read again
    // by each ray.
    void Place(Collider* c, bool isMoving)
    {
        if (isMoving) {
            if (c->m_kind == kMoving) return;
            Remove(c);
            AddTo(kMoving, c);
            return;
        }
        int at[4];
        const Fit fit = CellsOf(c, at);
        if (fit == kFits && c->m_kind == kInCells && std::equal(at, at + 4, c->m_cells)) return;
        if (fit != kFits && c->m_kind == kWide) return;
        Remove(c);
        // Remove has just taken a formerly fixed collider off this count, so moving one between
        // cells leaves the total unchanged.
        ++fixedCount;
        if (fit != kFits) {
            AddTo(kWide, c);
            if (fit == kOutside) ++outside;
            return;
        }
        c->m_kind = kInCells;
        std::copy(at, at + 4, c->m_cells);
        for (int z = at[1]; z <= at[3]; ++z)
            for (int x = at[0]; x <= at[2]; ++x) cells[std::size_t(z) * std::size_t(nx) + std::size_t(x)].push_back(c);
    }

    // New bounds and cell size for the fixed colliders there are now, every one placed again.
    void Rebuild(const std::vector<Collider*>& all)
    {
        float lo[2] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
        float hi[2] = {-lo[0], -lo[1]};
        std::vector<Collider*>& fixed = scratch;
        fixed.clear();
        for (Collider* c : all) {
            if (!c || (c->m_kind != kWide && c->m_kind != kInCells)) continue;
            fixed.push_back(c);
            // Marked as pending because the lists and cells are emptied wholesale below; otherwise
            // Place would call Remove with slots and ranges that no longer mean anything.
            c->m_kind = kPending;
            WorldShape s{};
            PlaceShape(c, s);
            BoundShape(s);
            // A box with infinite or NaN bounds must not stretch the grid. It stays in `fixed` and
            // ends up in the wide list.
            if (!std::isfinite(s.center.x + s.extent.x + s.center.z + s.extent.z)) continue;
            lo[0] = std::min(lo[0], s.center.x - s.extent.x);
            lo[1] = std::min(lo[1], s.center.z - s.extent.z);
            hi[0] = std::max(hi[0], s.center.x + s.extent.x);
            hi[1] = std::max(hi[1], s.center.z + s.extent.z);
        }
        for (auto& in : cells) in.clear();
        wide.clear();
        fixedCount = 0;
        nx = nz = 0;
        // False when no fixed collider had finite bounds; nx and nz then stay 0 and rays use only
        // the two lists.
        if (lo[0] <= hi[0]) {
            // About two colliders a cell, never finer than 4 m, room around for what comes later.
            const float w = hi[0] - lo[0], d = hi[1] - lo[1];
            // For 200 colliders over 400 by 400 m: sqrt(160000 * 2 / 200) gives cells of 40 m. The
            // pad is then 80 + 20 = 100 m, the span 600 m, and the grid 15 by 15.
            cell = std::max(4.0f, std::sqrt(std::max(w * d, 1.0f) * 2 / float(fixed.size())));
            const float pad = 2 * cell + 0.05f * std::max(w, d);
            minX = lo[0] - pad;
            minZ = lo[1] - pad;
            const float far = std::max({std::abs(minX), std::abs(minZ), std::abs(hi[0] + pad), std::abs(hi[1] + pad)});
            // Float rounding grows with distance from the world origin, so the margin does too: at
            // 10000 m it is 0.15.
            margin = 0.05f + far * 1e-5f;
            // At least one cell per direction. The loop below doubles the cell until the grid has
            // no more than 1 << 22 of them, multiplying in double so that the product cannot
            // overflow an int.
            auto count = [this](float span) { return std::max(1, int(std::ceil(span / cell))); };
            while (double(count(w + 2 * pad)) * count(d + 2 * pad) > double(1 << 22)) cell *= 2;
            nx = count(w + 2 * pad);
            nz = count(d + 2 * pad);
        }
        cells.resize(std::size_t(nx) * std::size_t(nz));
        for (Collider* c : fixed) Place(c, false);
        fixed.clear();
        // Those still outside the new bounds, such as ones with NaN positions, are not counted, or
        // they could call for another rebuild that would not help them.
        outside = 0;
    }

    // Colliders under a changed object are placed again. Without changes of the scene's structure
    // (objects or components coming, parents changing) nothing under a body can have become fixed,
    // so bodies, which move every step, are passed over at once.
    void Visit(GameObject* from, bool structureChanged)
    {
        const bool under = UnderFlag(from);
        if (under && !structureChanged) return;
        stack.clear();
        stack.emplace_back(from, under);
        while (!stack.empty()) {
            // Copied out before the pop, since the children pushed below may move the stack's
            // storage.
            auto [o, u] = stack.back();
            stack.pop_back();
            if (o->m_hasBody) {
                if (!structureChanged) continue;
                // Everything below a body moves with it, so the flag is handed down to the
                // children.
                u = true;
            }
            // The count spares objects without colliders the cast over all their components.
            // Pending colliders are left alone because Sync places them right after the visits.
            if (o->m_colliderCount > 0)
                for (const auto& comp : o->Components())
                    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->m_registered && c->m_kind != kPending) Place(c, u);
            for (GameObject* child : o->Children()) stack.emplace_back(child, u);
        }
    }

    // Includes the object itself, so a collider beside its own body counts as moving.
    static bool UnderFlag(const GameObject* o)
    {
        for (; o; o = o->Parent())
            if (o->m_hasBody) return true;
        return false;
    }

    // Brings the grid up to date: first the changed objects, then colliders registered since the
    // last call, and last a rebuild if one is due, so that the new bounds cover the newcomers too.
    void Sync(const std::vector<Collider*>& all)
    {
        if (!engine) return;
        Scene* now[2] = {engine->ActiveScene(), &engine->Persistent()};
        bool newScene = false;
        for (int k = 0; k < 2; ++k) {
            Scene* scene = now[k];
            if (!scene) continue;
            const bool same = scenes[k].get() == scene;
            scene->TakeChanged(reader, changed);
            // For a scene not seen before there is no stamp to compare with, so its structure is
            // taken as changed.
            for (GameObject* o : changed) Visit(o, !same || structure[k] != scene->StructureStamp());
            if (!same) {
                scenes[k] = scene;
                newScene = true;
            }
            structure[k] = scene->StructureStamp();
        }
        for (std::size_t i = pendingFrom; i < all.size(); ++i)
            if (Collider* c = all[i]) Place(c, UnderFlag(&c->gameObject()));
        pendingFrom = all.size();
        // Laid out again for a new scene, else only once many have gathered outside: it costs a
        // look at every fixed collider.
        if (newScene || outside > 16 + fixedCount / 16) Rebuild(all);
    }
};

PhysicsWorld::PhysicsWorld() : m_grid(std::make_unique<Grid>()) {}
// Defined here because destroying the unique_ptr needs the full Grid, which the header only
// declares.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Attach(Engine& engine)
{
    m_grid->engine = &engine;
    m_grid->reader = engine.TrackChanges();
}

void PhysicsWorld::Register(Collider* c)
{
    // Appended at or beyond pendingFrom, so the next Sync places it; registering itself reads
    // neither pose nor shape.
    c->m_index = std::uint32_t(m_colliders.size());
    c->m_kind = kPending;
    m_colliders.push_back(c);
    c->m_registered = true;
}

// Drops every raw pointer to the collider that a later step would follow. Its touching pairs
// vanish without an exit callback, for the other side as well.
void PhysicsWorld::Unregister(Collider* c)
{
    c->m_registered = false;
    m_grid->Remove(c);
    // Leaves a hole instead of erasing, so the m_index of all the others stays right, even when a
    // callback unregisters during Dispatch.
    m_colliders[c->m_index] = nullptr;
    ++m_holes;
    // Erasing keeps the key list sorted.
    std::erase_if(m_touching, [c](const auto& p) { return p.first == c || p.second == c; });
    std::erase_if(m_touchingList, [c](const auto& p) { return p.first == c || p.second == c; });
    std::erase_if(m_reported, [c](const Contact& k) { return k.a == c || k.b == c; });
}

void PhysicsWorld::Compact()
{
    // Waits for at least 64 holes making up at least half the list: 64 holes among 128 entries are
    // squeezed out, 64 among 129 are not. The cost is thus spread over many removals.
    if (m_holes < 64 || m_holes * 2 < m_colliders.size()) return;
    std::size_t kept = 0, pending = m_grid->pendingFrom;
    for (std::size_t i = 0; i < m_colliders.size(); ++i) {
        // pendingFrom counts entries including holes, so it is translated to the number kept
        // before it. Otherwise Sync would skip new colliders or place old ones again.
        if (i == m_grid->pendingFrom) pending = kept;
        if (Collider* c = m_colliders[i]) {
            c->m_index = std::uint32_t(kept);
            m_colliders[kept++] = c;
        }
    }
    if (m_grid->pendingFrom >= m_colliders.size()) pending = kept;
    m_grid->pendingFrom = pending;
    m_colliders.resize(kept);
    m_holes = 0;
}

void PhysicsWorld::ReportContact(Collider& a, Collider& b, const Vec3& point, const Vec3& relativeVelocity)
{
    m_reported.push_back({&a, &b, point, relativeVelocity});
}

// Reports the grid as it stands and does not sync it. Before the first fixed collider both cell
// counts are 0.
PhysicsWorld::GridLayout PhysicsWorld::RayGridLayout() const
{
    const Grid& g = *m_grid;
    return {g.minX, g.minZ, g.cell, g.nx, g.nz};
}

bool PhysicsWorld::RaycastEveryCollider(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                                        std::uint32_t layerMask, bool hitTriggers) const
{
    RayTest ray{origin, direction.Normalized(), maxDistance, layerMask, hitTriggers, false, {}};
    // A direction without length has no ray to follow and counts as a miss. On any miss `hit`
    // keeps what the caller had in it.
    if (ray.dir.Length() == 0) return false;
    for (Collider* c : m_colliders)
        if (c) ray.Try(c);
    if (ray.found) hit = ray.hit;
    return ray.found;
}

// Although const, it updates the grid and the marks on the colliders, so two rays must not run at
// the same time.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           std::uint32_t layerMask, bool hitTriggers) const
{
    RayTest ray{origin, direction.Normalized(), maxDistance, layerMask, hitTriggers, false, {}};
    const Vec3& dir = ray.dir;
    if (dir.Length() == 0) return false;
    Grid& g = *m_grid;
    if (!g.engine) return RaycastEveryCollider(origin, direction, hit, maxDistance, layerMask, hitTriggers);
    g.Sync(m_colliders);
    // The two lists go first: a near hit found here lets the walk through the cells stop sooner.
    for (Collider* c : g.moving) ray.Try(c);
    for (Collider* c : g.wide) ray.Try(c);
    if (g.nx > 0) {
        // When the counter wraps, marks left by old rays could equal new stamps and hide
        // colliders, so all are cleared and 0 is kept to mean not seen.
        if (++g.stamp == 0) {
            for (Collider* c : m_colliders)
                if (c) c->m_seen = 0;
            g.stamp = 1;
        }
        // The part of the ray over the grid, then the cells it crosses in order, until the next
        // cell begins beyond the nearest hit so far.
        const float o[2] = {origin.x - g.minX, origin.z - g.minZ};
        const float d[2] = {dir.x, dir.z};
        const float size[2] = {float(g.nx) * g.cell, float(g.nz) * g.cell};
        float t0 = 0, t1 = maxDistance;
        for (int k = 0; k < 2; ++k) {
            if (d[k] == 0) {
                // Parallel to this side and outside it, the ray never meets the grid; -1 makes the
                // span empty because t0 is at least 0.
                if (o[k] < 0 || o[k] > size[k]) t1 = -1;
                continue;
            }
            float a = -o[k] / d[k], b = (size[k] - o[k]) / d[k];
            if (a > b) std::swap(a, b);
            t0 = std::max(t0, a);
            t1 = std::min(t1, b);
        }
        if (t0 <= t1) {
            const int n[2] = {g.nx, g.nz};
            int at[2], step[2];
            float next[2];
            for (int k = 0; k < 2; ++k) {
                // Clamped because a ray entering exactly at the border can round to a cell just
                // outside.
                at[k] = std::clamp(int(std::floor((o[k] + d[k] * t0) / g.cell)), 0, n[k] - 1);
                step[k] = d[k] > 0 ? 1 : d[k] < 0 ? -1 : 0;
            }
            // The ray distance at which it leaves the current cell in direction k. In cell 3 of
            // size 10 from o = 32 with d = 0.5, the border at 40 gives 16; with d = -0.5 the
            // border at 30 gives 4.
            auto boundary = [&](int k) {
                if (step[k] == 0) return std::numeric_limits<float>::infinity();
                return (float(at[k] + (step[k] > 0 ? 1 : 0)) * g.cell - o[k]) / d[k];
            };
            next[0] = boundary(0);
            next[1] = boundary(1);
            for (;;) {
                for (Collider* c : g.cells[std::size_t(at[1]) * std::size_t(g.nx) + std::size_t(at[0])]) {
                    if (c->m_seen == g.stamp) continue;
                    c->m_seen = g.stamp;
                    ray.Try(c);
                }
                const int k = next[0] <= next[1] ? 0 : 1;
                // Strictly greater: a collider in the next cell could still tie with the hit at
                // that very distance and win by its lower index.
                if (next[k] > t1 || (ray.found && next[k] > ray.hit.distance)) break;
                at[k] += step[k];
                if (at[k] < 0 || at[k] >= n[k]) break;
                next[k] = boundary(k);
            }
        }
    }
    if (ray.found) hit = ray.hit;
    return ray.found;
}

void PhysicsWorld::FindOverlaps()
{
    // Filled in registration order, so a shape's index here stands for its place in that order in
    // the sorts below.
    std::vector<Shape>& shapes = m_shapes;
    shapes.clear();
    for (Collider* c : m_colliders) {
        if (!c || !Live(c)) continue;
        const Rigidbody* body = c->AttachedRigidbody();
        if (body && !body->detectCollisions) continue;
        shapes.push_back(MakeShape(c));
    }
    // Sweep and prune along x: only shapes whose x ranges meet are tested further, so the cost
    // follows the number of shapes and of near pairs rather than their square.
    const std::size_t n = shapes.size();
    m_sweep.resize(n);
    for (std::size_t i = 0; i < n; ++i) m_sweep[i] = std::uint32_t(i);
    // Sorted by lower x bound, so once one shape begins beyond highX all later ones do too and the
    // inner loop can stop. Ties go by index to keep the result repeatable.
    auto lowX = [&shapes](std::uint32_t i) { return shapes[i].center.x - shapes[i].extent.x; };
    std::sort(m_sweep.begin(), m_sweep.end(), [&](std::uint32_t a, std::uint32_t b) {
        const float la = lowX(a), lb = lowX(b);
        return la < lb || (la == lb && a < b);
    });
    m_found.clear();
    for (std::size_t k = 0; k < n; ++k) {
        const std::uint32_t i = m_sweep[k];
        const Shape& a = shapes[i];
        const float highX = a.center.x + a.extent.x;
        for (std::size_t m = k + 1; m < n; ++m) {
            const std::uint32_t j = m_sweep[m];
            const Shape& b = shapes[j];
            if (b.center.x - b.extent.x > highX) break;
            // Two triggers never meet: a zone counts only what is solid.
            if ((!a.moving && !b.moving) || (a.trigger && b.trigger)) continue;
            if (std::abs(a.center.y - b.center.y) > a.extent.y + b.extent.y ||
                std::abs(a.center.z - b.center.z) > a.extent.z + b.extent.z)
                continue;
            if (a.root == b.root) continue; // parts of one body do not touch each other
            // The moving side first, the earlier registered of two moving ones: the order in which
            // the pairs are dispatched.
            std::uint32_t first = i, second = j;
            // With shapes 7 and 3 both moving the pair becomes (3, 7); if only 7 moves it is (7,
            // 3).
            if (!a.moving || (b.moving && j < i)) std::swap(first, second);
            if (Overlap(shapes[first], shapes[second])) m_found.push_back({first, second});
        }
    }
    // The sweep finds pairs in order of position; this puts them back in registration order, so
    // callbacks do not depend on where things stand.
    std::sort(m_found.begin(), m_found.end(), [](const Found& x, const Found& y) { return x.a < y.a || (x.a == y.a && x.b < y.b); });
    for (const Found& f : m_found) m_nowList.push_back({shapes[f.a].collider, shapes[f.b].collider});
}

// Runs one step's contacts. All lists are settled before the first callback, because callbacks may
// unregister colliders or report contacts.
void PhysicsWorld::Dispatch()
{
    Compact();
    m_grid->Sync(m_colliders);
    // Old pairs alone are reason enough to go on, as their exits are still to be sent.
    if (m_colliders.empty() && m_reported.empty() && m_touchingList.empty()) return;
    m_nowList.clear();
    // The world's own pairs come before the reported ones, so where both name a pair the own entry
    // and its order of sides are kept.
    if (!m_overlapsFromBackend) FindOverlaps();
    std::vector<Contact>& reported = m_reportedNow;
    reported.clear();
    // Swapped out, so a contact reported from within a callback waits for the next step.
    reported.swap(m_reported);
    for (const Contact& k : reported) m_nowList.push_back({k.a, k.b});

    // One entry per pair, the first found kept in its place.
    m_now.clear();
    for (const Pair& p : m_nowList) m_now.push_back(Key(p.first, p.second));
    // Borrowed as scratch: here `a` is a position in m_nowList and `b` is unused.
    m_found.clear();
    for (std::size_t i = 0; i < m_nowList.size(); ++i) m_found.push_back({std::uint32_t(i), 0});
    // Equal keys become neighbours with the earliest first. For keys K2, K1, K2 the positions sort
    // to 1, 0, 2; dropping the repeat leaves 1, 0, and the sort after it restores 0, 1.
    std::sort(m_found.begin(), m_found.end(), [this](const Found& x, const Found& y) {
        return m_now[x.a] < m_now[y.a] || (m_now[x.a] == m_now[y.a] && x.a < y.a);
    });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_found.size(); ++i)
        if (i == 0 || m_now[m_found[i].a] != m_now[m_found[i - 1].a]) m_found[kept++] = m_found[i];
    m_found.resize(kept);
    std::sort(m_found.begin(), m_found.end(), [](const Found& x, const Found& y) { return x.a < y.a; });
    std::vector<Pair>& unique = m_enters; // scratch until the enters are listed
    unique.clear();
    for (const Found& f : m_found) unique.push_back(m_nowList[f.a]);
    m_nowList.swap(unique);
    m_now.clear();
    for (const Pair& p : m_nowList) m_now.push_back(Key(p.first, p.second));
    std::sort(m_now.begin(), m_now.end());

    // m_touching still holds the previous step's sorted keys here; it is replaced only once enters
    // and exits are known.
    auto touchingBefore = [this](const Pair& p) { return std::binary_search(m_touching.begin(), m_touching.end(), Key(p.first, p.second)); };
    auto touchingNow = [this](const Pair& p) { return std::binary_search(m_now.begin(), m_now.end(), Key(p.first, p.second)); };
    std::vector<Pair>& enters = m_enters;
    std::vector<Pair>& exits = m_exits;
    enters.clear();
    exits.clear();
    for (const Pair& p : m_nowList)
        if (!touchingBefore(p)) enters.push_back(p);
    for (const Pair& p : m_touchingList)
        if (!touchingNow(p)) exits.push_back(p);
    // Must come before the callbacks: Unregister erases from m_touching, and stillTouching looks
    // there to learn whether a pair survived.
    m_touching.swap(m_now);
    m_touchingList.swap(m_nowList);

    auto velocityOf = [](Collider* c) {
        // A collider without a body counts as standing still.
        Rigidbody* rb = c->AttachedRigidbody();
        return rb ? rb->velocity : Vec3{};
    };
    // A callback may unregister a collider (and so drop its pairs) before its turn comes.
    auto stillTouching = [this](Collider* a, Collider* b) {
        return std::binary_search(m_touching.begin(), m_touching.end(), Key(a, b));
    };
    for (const auto& [a, b] : enters) {
        if (!stillTouching(a, b)) continue;
        if (a->isTrigger || b->isTrigger) {
            SendTrigger(*a, *b, true);
            // Asked again because the first side's callback may have removed either collider.
            if (stillTouching(a, b)) SendTrigger(*b, *a, true);
        } else {
            Vec3 point = (a->gameObject().Position() + b->gameObject().Position()) * 0.5f;
            // The midpoint above is only a stand-by for pairs without a reported point. A report
            // may name the sides in either order, and the last matching one counts.
            for (const Contact& k : reported)
                if ((k.a == a && k.b == b) || (k.a == b && k.b == a)) point = k.point;
            // Each side gets its own velocity relative to the other: with a at 10 and b at 4 along
            // x, a is told 6 and b is told -6.
            Vec3 rel = velocityOf(a) - velocityOf(b);
            SendCollision(*a, *b, point, rel);
            if (stillTouching(a, b)) SendCollision(*b, *a, point, -rel);
        }
    }
    for (const auto& [a, b] : exits) {
        // Only pairs with a trigger have an exit callback; two solids that part are dropped
        // silently.
        if (!(a->isTrigger || b->isTrigger) || !a->m_registered || !b->m_registered) continue;
        SendTrigger(*a, *b, false);
        if (a->m_registered && b->m_registered) SendTrigger(*b, *a, false);
    }
}

} // namespace sg
