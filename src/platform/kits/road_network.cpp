#include "platform/kits/road_network.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace sg {

namespace {

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Distance from p to the segment ab on the ground plane, and the fraction along it.
float ToSegment(const Vec3& p, const Vec3& a, const Vec3& b, float& t)
{
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / len2, 0.0f, 1.0f) : 0;
    return std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
}

float SegmentGap(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d)
{
    // Sampled: the junction paths are short, so a few points each are plenty.
    float best = std::numeric_limits<float>::max(), t = 0;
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
    for (std::size_t i = 0; i < lane.points.size(); ++i) {
        if (i > 0) lane.length += Flat(lane.points[i], lane.points[i - 1]);
        lane.at.push_back(lane.length);
    }
    lane.maxSpeed = maxSpeed;
    lane.junction = junction;
    m_lanes.push_back(std::move(lane));
    return int(m_lanes.size()) - 1;
}

void RoadNetwork::Connect(int from, int to) { m_lanes[std::size_t(from)].next.push_back(to); }

void RoadNetwork::FindConflicts(float clearance)
{
    // Entry lane of each connecting lane: the lane whose `next` holds it.
    std::vector<int> entry(m_lanes.size(), -1);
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
                if (a == b || entry[std::size_t(a)] == entry[std::size_t(b)]) continue;
                const Lane& la = m_lanes[std::size_t(a)];
                const Lane& lb = m_lanes[std::size_t(b)];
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
    std::size_t i = 0;
    while (i + 2 < lane.points.size() && lane.at[i + 1] <= distance) ++i;
    const Vec3& a = lane.points[i];
    const Vec3& b = lane.points[i + 1];
    const float segment = lane.at[i + 1] - lane.at[i];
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
        if (d < best) {
            best = d;
            along = lane.at[i] + (lane.at[i + 1] - lane.at[i]) * t;
        }
    }
    if (offset) *offset = best;
    return along;
}

bool RoadNetwork::Nearest(const Vec3& p, int& laneOut, float& distanceOut, bool roadsOnly) const
{
    float best = std::numeric_limits<float>::max();
    for (std::size_t l = 0; l < m_lanes.size(); ++l) {
        const Lane& lane = m_lanes[l];
        if (roadsOnly && lane.junction >= 0) continue;
        for (std::size_t i = 0; i + 1 < lane.points.size(); ++i) {
            float t = 0;
            const float d = ToSegment(p, lane.points[i], lane.points[i + 1], t);
            if (d < best) {
                best = d;
                laneOut = int(l);
                distanceOut = lane.at[i] + (lane.at[i + 1] - lane.at[i]) * t;
            }
        }
    }
    return best < std::numeric_limits<float>::max();
}

bool RoadNetwork::ShortestPath(int from, int to, std::vector<int>& path) const
{
    path.clear();
    const std::size_t n = m_lanes.size();
    if (from < 0 || to < 0 || std::size_t(from) >= n || std::size_t(to) >= n) return false;
    m_cost.assign(n, std::numeric_limits<float>::max());
    m_via.assign(n, -1);
    m_heap.clear();
    m_cost[std::size_t(from)] = 0;
    m_heap.push_back({0.0f, from});
    const auto later = std::greater<std::pair<float, int>>();
    while (!m_heap.empty()) {
        std::pop_heap(m_heap.begin(), m_heap.end(), later);
        const auto [cost, at] = m_heap.back();
        m_heap.pop_back();
        if (cost > m_cost[std::size_t(at)]) continue;
        if (at == to) break;
        const float through = cost + m_lanes[std::size_t(at)].length;
        for (int next : m_lanes[std::size_t(at)].next)
            if (through < m_cost[std::size_t(next)]) {
                m_cost[std::size_t(next)] = through;
                m_via[std::size_t(next)] = at;
                m_heap.push_back({through, next});
                std::push_heap(m_heap.begin(), m_heap.end(), later);
            }
    }
    if (m_cost[std::size_t(to)] == std::numeric_limits<float>::max()) return false;
    for (int at = to; at != -1; at = m_via[std::size_t(at)]) path.push_back(at);
    std::reverse(path.begin(), path.end());
    return true;
}

} // namespace sg
