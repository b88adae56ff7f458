#pragma once
// The city's roads as a graph of one-way lanes: lanes along the roads between junctions, and short
// connecting lanes through each junction (straight on, left, right). Traffic drives it, the police
// find their way on it and the corner map draws it. A scene holds one, made by its builder.

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace sg {

class RoadNetwork : public Component {
    SG_COMPONENT(RoadNetwork)
public:
    struct Lane {
        std::vector<Vec3> points;   ///< at least two, in driving order
        std::vector<float> at;      ///< distance of each point from the first, metres
        float length = 0;
        float maxSpeed = 14;        ///< m/s
        int junction = -1;          ///< the junction a connecting lane crosses; -1 along a road
        std::vector<int> next;      ///< lanes that continue from its end
        std::vector<int> conflicts; ///< connecting lanes of the same junction that cross or merge with it
    };

    /// Traffic density the player chose, 1 = as designed; the traffic kit scales its count by it.
    float trafficScale = 1;

    /// Adds a lane through `points`; a connecting lane names its junction. Returns its index.
    int AddLane(std::vector<Vec3> points, float maxSpeed, int junction = -1);
    void Connect(int from, int to);
    /// Lists which connecting lanes of a junction conflict: different entries whose paths come
    /// within `clearance` metres of each other, or that end on the same lane.
    void FindConflicts(float clearance);

    const std::vector<Lane>& Lanes() const { return m_lanes; }
    int LaneCount() const { return int(m_lanes.size()); }
    /// Point and unit direction at `distance` along a lane (clamped to its ends).
    Vec3 PointAt(int lane, float distance, Vec3* direction = nullptr) const;
    /// Distance along `lane` of the point of it nearest to `p`, and how far `p` is from it.
    float Project(int lane, const Vec3& p, float* offset = nullptr) const;
    /// The lane nearest to `p` (on the ground plane) and the distance along it; false when empty.
    bool Nearest(const Vec3& p, int& lane, float& distance, bool roadsOnly = false) const;
    /// The lane nearest to `p` whose direction where `p` projects onto it is within the cone
    /// `direction . heading >= minDot`, its distance along and how far `p` is from it; false when none.
    bool NearestFacing(const Vec3& p, const Vec3& heading, float minDot, int& lane, float& distance, float* offset = nullptr) const;
    /// Shortest drive from lane `from` to lane `to`, as the list of lanes (both included); false
    /// when `to` cannot be reached. Allocates nothing once its buffers have grown.
    bool ShortestPath(int from, int to, std::vector<int>& path) const;

private:
    struct Piece {
        int lane, segment;
    };
    /// Lane pieces by square cell of the ground, so a nearest-lane question looks at the cells
    /// round the point instead of every lane of the city. Built at the first question after lanes
    /// were added.
    void Index() const;
    template <class Visit> void WalkRings(const Vec3& p, Visit&& visit) const;

    std::vector<Lane> m_lanes;
    mutable std::vector<std::vector<Piece>> m_cells;
    mutable std::size_t m_indexed = 0; ///< lanes in the index
    mutable float m_cellX0 = 0, m_cellZ0 = 0;
    mutable int m_columns = 0, m_rows = 0;
    mutable std::vector<unsigned> m_seen; ///< per lane: the question that last looked at it
    mutable unsigned m_question = 0;
    mutable std::vector<float> m_cost;
    mutable std::vector<int> m_via;
    mutable std::vector<unsigned> m_reached; ///< per lane: the search that last reached it
    mutable unsigned m_search = 0;
    mutable std::vector<std::pair<float, int>> m_heap;
};

} // namespace sg
