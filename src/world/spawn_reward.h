#pragma once
// Money and diamond pickups at a randomly chosen pair of map points, four per visit to the world:
// money at point SpawnNum of both arrays, diamonds at the point before it (the last one for 0).

#include <vector>

#include "platform/component.h"

namespace sg {

class SpawnReward : public Component {
    SG_COMPONENT(SpawnReward)
public:
    /// Seconds from the world's start to the pickups.
    static constexpr float kSpawnDelay = 1;
    /// Minutes of the device clock before a new visit finds pickups again: without it, going to
    /// the garage and back paid 600 money and 2 gems every few seconds.
    static constexpr int kRespawnMinutes = 5;

    /// Two arrays of pickup points of the same length.
    std::vector<GameObject*> SpawnPoints;
    std::vector<GameObject*> SpawnPoints2;
    /// The point chosen for the money.
    int SpawnNum = 0;

    void Start() override;
    /// Spawns the two money and the two diamond pickups, unless a visit within the last
    /// kRespawnMinutes already had them.
    void SpawnItems();
    void Describe(Describer& d) override;
};

} // namespace sg
