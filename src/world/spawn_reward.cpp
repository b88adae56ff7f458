#include "world/spawn_reward.h"

#include "platform/engine.h"
#include "platform/kits/random.h"
#include "platform/log.h"

namespace sg {

void SpawnReward::Start()
{
    const int n = int(SpawnPoints.size());
    SpawnNum = n > 0 && Kits().random ? Kits().random->Range(0, n) : 0;
    Invoke("SpawnItems", kSpawnDelay);
}

void SpawnReward::SpawnItems()
{
    const int n = int(SpawnPoints.size());
    if (n == 0 || int(SpawnPoints2.size()) < n) {
        LogWarning("pickups", "the two pickup arrays want the same, non-zero length");
        return;
    }
    const int diamond = SpawnNum == 0 ? n - 1 : SpawnNum - 1;
    auto at = [this](std::string_view asset, GameObject* point) {
        if (point && !Spawn(asset, point->Position(), point->Rotation())) LogWarning("pickups", "no asset " + std::string(asset));
    };
    for (const auto* list : {&SpawnPoints, &SpawnPoints2}) {
        at("Money", (*list)[std::size_t(SpawnNum)]);
        at("Diamond", (*list)[std::size_t(diamond)]);
    }
}

void SpawnReward::Describe(Describer& d)
{
    SG_FIELD(d, SpawnPoints);
    SG_FIELD(d, SpawnPoints2);
    SG_FIELD(d, SpawnNum);
    SG_OP(d, SpawnItems);
}

} // namespace sg
