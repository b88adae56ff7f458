/*
 * Keeps one-way lanes as point lists with running ground-plane lengths, and answers where the
 * nearest lane is and which lanes lead from one to another. Lanes are added first, then linked,
 * and FindConflicts comes last because it reads the links. Both nearest-lane questions go through
 * WalkRings, which has Index bring the cell grid up to date and then hands pieces to the caller's
 * visitor. ShortestPath uses the links and lengths alone. The const questions write to shared
 * mutable buffers, so two threads must not ask the same network at once.
 */
#include "platform/kits/road_network.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace sg {

namespace {

// Height is left out, so lane lengths and the distances along them are measured on the ground
// plane even where a road climbs.
float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Distance from p to the segment ab on the ground plane, and the fraction along it.
float ToSegment(const Vec3& p, const Vec3& a, const Vec3& b, float& t)
{
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    // The clamp makes points beyond an end measure to that end. With a = (0,0), b = (10,0) and p =
    // (13,4) in x and z, t is 1.3, held to 1, and the distance is 5. A segment of no length gives
    // t = 0 and the distance to a.
    t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0;
    return std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
}

float SegmentGap(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d)
{
    // Sampled: the junction paths are short, so a few points each are plenty.
    float best = std::numeric_limits<float>::max(), t = 0;
    // Five points of each segment are measured against the whole of the other, in both directions,
    // so the result is never below the true gap but can be a little above it.
    for (int i = 0; i <= 4; ++i) {
        const float f = float(i) / 4;
        best = std::min(best, ToSegment(a + (b - a) * f, c, d, t));
        best = std::min(best, ToSegment(c + (d - c) * f, a, b, t));
    }
    return best;
}

} // namespace

int RoadNetwork::AddLane(std::vector<Vec3> points, float maxSpeed, int junction)
{
    Lane lane;
    lane.points = std::move(points);
    // Points at x = 0, 3 and 7 give at = 0, 3, 7 and length 7. PointAt and Project rely on at
    // having one entry per point.
    for (std::size_t i = 0; i < lane.points.size(); ++i) {
        if (i > 0) lane.length += Flat(lane.points[i], lane.points[i - 1]);
        lane.at.push_back(lane.length);
    }
    lane.maxSpeed = maxSpeed;
    lane.junction = junction;
    m_lanes.push_back(std::move(lane));
    return int(m_lanes.size()) - 1;
}

// Both indices must come from AddLane; they are not checked. The order of links matters, since
// FindConflicts takes the first one as the lane where a connecting lane ends.
void RoadNetwork::Connect(int from, int to) { m_lanes[std::size_t(from)].next.push_back(to); }

// Each pair is met in both orders, so each lane of a conflict gets the other in its own list. The
// lists are appended to and not cleared, so this is to be called once, after the last Connect.
void RoadNetwork::FindConflicts(float clearance)
{
    // Entry lane of each connecting lane: the lane whose `next` holds it.
    std::vector<int> entry(m_lanes.size(), -1);
    // When several lanes lead into the same one, the highest index stays.
    for (std::size_t i = 0; i < m_lanes.size(); ++i)
        for (int n : m_lanes[i].next) entry[std::size_t(n)] = int(i);
    std::vector<std::vector<int>> byJunction;
    for (std::size_t i = 0; i < m_lanes.size(); ++i) {
        const int j = m_lanes[i].junction;
        if (j < 0) continue;
        if (std::size_t(j) >= byJunction.size()) byJunction.resize(std::size_t(j) + 1);
        byJunction[std::size_t(j)].push_back(int(i));
    }
    for (const auto& group : byJunction)
        for (int a : group)
            for (int b : group) {
                // Lanes that fan out from one entry are not in conflict with each other, however
                // close they run.
                if (a == b || entry[std::size_t(a)] == entry[std::size_t(b)]) continue;
                const Lane& la = m_lanes[std::size_t(a)];
                const Lane& lb = m_lanes[std::size_t(b)];
                // Two lanes that merge into the same exit conflict whatever their distance, and
                // the flag then skips the segment tests below.
                bool conflict = !la.next.empty() && !lb.next.empty() && la.next.front() == lb.next.front();
                for (std::size_t i = 0; !conflict && i + 1 < la.points.size(); ++i)
                    for (std::size_t k = 0; !conflict && k + 1 < lb.points.size(); ++k)
                        conflict = SegmentGap(la.points[i], la.points[i + 1], lb.points[k], lb.points[k + 1]) < clearance;
                if (conflict) m_lanes[std::size_t(a)].conflicts.push_back(b);
            }
}

Vec3 RoadNetwork::PointAt(int laneIndex, float distance, Vec3* direction) const
{
    const Lane& lane = m_lanes[std::size_t(laneIndex)];
    distance = std::clamp(distance, 0.0f, lane.length);
    // A distance exactly on an inner point belongs to the segment after it: with at = 0, 3, 7,
    // distance 3 gives i = 1 and t = 0, and 5 gives i = 1 and t = 0.5. Stopping at the last
    // segment keeps i + 1 in range.
    std::size_t i = 0;
    while (i + 2 < lane.points.size() && lane.at[i + 1] <= distance) ++i;
    const Vec3& a = lane.points[i];
    const Vec3& b = lane.points[i + 1];
    const float segment = lane.at[i + 1] - lane.at[i];
    // Two points at the same place on the ground would mean a division by zero, so t is 0 and the
    // direction falls back to forward.
    const float t = segment > 0 ? (distance - lane.at[i]) / segment : 0;
    if (direction) *direction = segment > 0 ? (b - a) / segment : Vec3::Forward();
    return a + (b - a) * t;
}

float RoadNetwork::Project(int laneIndex, const Vec3& p, float* offset) const
{
    const Lane& lane = m_lanes[std::size_t(laneIndex)];
    float best = std::numeric_limits<float>::max(), along = 0;
    for (std::size_t i = 0; i + 1 < lane.points.size(); ++i) {
        float t = 0;
        const float d = ToSegment(p, lane.points[i], lane.points[i + 1], t);
        // Strictly less, so when two segments are equally near, the earlier one along the lane
        // wins.
        if (d < best) {
            best = d;
            along = lane.at[i] + (lane.at[i + 1] - lane.at[i]) * t;
        }
    }
    if (offset) *offset = best;
    return along;
}

namespace {
// WalkRings turns ring numbers into metres with this same size, so grid and search must share it.
constexpr float kCell = 16; // metres
} // namespace

void RoadNetwork::Index() const
{
    // The count alone shows whether the grid is stale, because lanes are only added and their
    // points stay as they were. Code that moved or removed lanes would have to reset m_indexed.
    if (m_indexed == m_lanes.size()) return;
    m_indexed = m_lanes.size();
    float x0 = std::numeric_limits<float>::max(), z0 = x0, x1 = -x0, z1 = -x0;
    for (const Lane& lane : m_lanes)
        for (const Vec3& q : lane.points) {
            x0 = std::min(x0, q.x);
            z0 = std::min(z0, q.z);
            x1 = std::max(x1, q.x);
            z1 = std::max(z1, q.z);
        }
    m_cells.clear();
    if (m_lanes.empty()) return;
    m_cellX0 = x0;
    m_cellZ0 = z0;
    // The extra cell takes points on the far edge: an extent of 32 m gives columns 0, 1 and 2, and
    // x1 falls in column 2.
    m_columns = int((x1 - x0) / kCell) + 1;
    m_rows = int((z1 - z0) / kCell) + 1;
    m_cells.assign(std::size_t(m_columns) * std::size_t(m_rows), {});
    auto column = [this](float x) { return std::clamp(int((x - m_cellX0) / kCell), 0, m_columns - 1); };
    auto row = [this](float z) { return std::clamp(int((z - m_cellZ0) / kCell), 0, m_rows - 1); };
    for (std::size_t l = 0; l < m_lanes.size(); ++l) {
        const Lane& lane = m_lanes[l];
        for (std::size_t i = 0; i + 1 < lane.points.size(); ++i) {
            const Vec3& a = lane.points[i];
            const Vec3& b = lane.points[i + 1];
            // A piece is filed in each cell its bounding box touches, so a visitor can be handed
            // the same piece several times and must cope with that.
            for (int c = column(std::min(a.x, b.x)); c <= column(std::max(a.x, b.x)); ++c)
                for (int r = row(std::min(a.z, b.z)); r <= row(std::max(a.z, b.z)); ++r)
                    m_cells[std::size_t(r) * std::size_t(m_columns) + std::size_t(c)].push_back({int(l), int(i)});
        }
    }
    m_seen.assign(m_lanes.size(), 0);
}

// Calls visit(piece) for the pieces of the cells round `p`, ring after ring, until visit returns
// the distance within which it has found its answer and the rings walked are wider than that.
template <class Visit> void RoadNetwork::WalkRings(const Vec3& p, Visit&& visit) const
{
    Index();
    if (m_cells.empty()) return;
    // Rounded down, not towards zero: a point 8 m before the grid's edge is in cell -1, where a
    // plain cast would put it in cell 0 and spoil the ring distances.
    const int c0 = int(std::floor((p.x - m_cellX0) / kCell)), r0 = int(std::floor((p.z - m_cellZ0) / kCell));
    // From outside the grid the first rings may hold no cell at all.
    const int outside = std::max({0, -c0, c0 - (m_columns - 1), -r0, r0 - (m_rows - 1)});
    const int last = outside + std::max(m_columns, m_rows);
    float found = std::numeric_limits<float>::max();
    // After ring n, everything within n * 16 m of p has been visited. A lane found at 20 m
    // therefore does not end the walk after ring 1 (16 m), but does after ring 2 (32 m).
    for (int ring = 0; ring <= last; ++ring) {
        for (int r = r0 - ring; r <= r0 + ring; ++r) {
            if (r < 0 || r >= m_rows) continue;
            const bool edgeRow = r == r0 - ring || r == r0 + ring;
            // The top and bottom rows of a ring are walked in full; the rows between jump from the
            // left cell to the right one, as their inner cells belong to earlier rings.
            for (int c = c0 - ring; c <= c0 + ring; c += edgeRow ? 1 : 2 * ring) {
                if (c >= 0 && c < m_columns)
                    for (const Piece& piece : m_cells[std::size_t(r) * std::size_t(m_columns) + std::size_t(c)])
                        found = std::min(found, visit(piece));
                if (ring == 0) break;
            }
        }
        // Whatever lies beyond this ring is at least this far from p.
        if (found < float(ring) * kCell) return;
    }
}

bool RoadNetwork::Nearest(const Vec3& p, int& laneOut, float& distanceOut, bool roadsOnly) const
{
    float best = std::numeric_limits<float>::max();
    int bestLane = -1, bestSegment = -1;
    WalkRings(p, [&](const Piece& piece) {
        const Lane& lane = m_lanes[std::size_t(piece.lane)];
        // Returning the unchanged best keeps the walk going until a road lane is found.
        if (roadsOnly && lane.junction >= 0) return best;
        const std::size_t i = std::size_t(piece.segment);
        float t = 0;
        const float d = ToSegment(p, lane.points[i], lane.points[i + 1], t);
        // Ties go to the first lane and piece, whatever order the cells hand them out in.
        if (d < best || (d == best && (piece.lane < bestLane || (piece.lane == bestLane && piece.segment < bestSegment)))) {
            best = d;
            bestLane = piece.lane;
            bestSegment = piece.segment;
            laneOut = piece.lane;
            distanceOut = lane.at[i] + (lane.at[i + 1] - lane.at[i]) * t;
        }
        return best;
    });
    return bestLane >= 0;
}

bool RoadNetwork::NearestFacing(const Vec3& p, const Vec3& heading, float minDot, int& laneOut, float& distanceOut, float* offset) const
{
    float best = std::numeric_limits<float>::max();
    int bestLane = -1;
    ++m_question;
    WalkRings(p, [&](const Piece& piece) {
        // A lane shows up once per piece and cell, but Project measures all of it, so one look per
        // question is enough. Raising m_question makes the older marks void without clearing them.
        if (m_seen[std::size_t(piece.lane)] == m_question) return best;
        m_seen[std::size_t(piece.lane)] = m_question;
        float off = 0;
        const float along = Project(piece.lane, p, &off);
        Vec3 dir;
        PointAt(piece.lane, along, &dir);
        // The lane is judged only at its point nearest to p; if it faces the wrong way there, the
        // whole lane is out.
        if (dir.Dot(heading) < minDot) return best;
        if (off < best || (off == best && piece.lane < bestLane)) {
            best = off;
            bestLane = piece.lane;
            distanceOut = along;
        }
        return best;
    });
    if (bestLane < 0) return false;
    laneOut = bestLane;
    if (offset) *offset = best;
    return true;
}

// Dijkstra's search over lanes. A lane's cost is the length driven before entering it, so the
// length of `to` itself does not count. When from equals to, the path is that single lane; on
// failure the path is left empty.
bool RoadNetwork::ShortestPath(int from, int to, std::vector<int>& path) const
{
    path.clear();
    const std::size_t n = m_lanes.size();
    if (from < 0 || to < 0 || std::size_t(from) >= n || std::size_t(to) >= n) return false;
    // Costs count only where this search has been, so a short way costs what it explores.
    if (m_reached.size() != n) {
        m_reached.assign(n, 0);
        m_cost.assign(n, 0);
        m_via.assign(n, -1);
    }
    const unsigned search = ++m_search;
    auto reach = [&](int lane, float cost, int via) {
        m_reached[std::size_t(lane)] = search;
        m_cost[std::size_t(lane)] = cost;
        m_via[std::size_t(lane)] = via;
    };
    auto costOf = [&](int lane) {
        return m_reached[std::size_t(lane)] == search ? m_cost[std::size_t(lane)] : std::numeric_limits<float>::max();
    };
    m_heap.clear();
    reach(from, 0, -1);
    m_heap.push_back({0.0f, from});
    // The standard heap functions put the largest on top; this comparison turns that round, and
    // each push and pop must use the same one.
    const auto later = std::greater<std::pair<float, int>>();
    while (!m_heap.empty()) {
        std::pop_heap(m_heap.begin(), m_heap.end(), later);
        const auto [cost, at] = m_heap.back();
        m_heap.pop_back();
        // A lane reached again more cheaply is pushed a second time and its old entry stays in the
        // heap. If it was queued at 50 and later at 40, the 50 entry is dropped here.
        if (cost > costOf(at)) continue;
        // Lengths are not negative, so once a lane is taken from the heap no cheaper way to it can
        // follow.
        if (at == to) break;
        const float through = cost + m_lanes[std::size_t(at)].length;
        for (int next : m_lanes[std::size_t(at)].next)
            if (through < costOf(next)) {
                reach(next, through, at);
                m_heap.push_back({through, next});
                std::push_heap(m_heap.begin(), m_heap.end(), later);
            }
    }
    if (costOf(to) == std::numeric_limits<float>::max()) return false;
    // The trail runs backwards to `from`, the only lane of this search with -1 as its predecessor.
    for (int at = to; at != -1; at = m_via[std::size_t(at)]) path.push_back(at);
    std::reverse(path.begin(), path.end());
    return true;
}

} // namespace sg
