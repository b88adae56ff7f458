/*
 * Picks one random index when the world starts and a second later spawns money and diamonds at
 * points derived from it. Start chooses SpawnNum and schedules SpawnItems by name; SpawnItems
 * first checks the stored minute of the next allowed spawn, then places the pickups from both
 * arrays. That minute lives in the save store, so the wait carries over from one visit to the
 * next.
 */
#include "world/spawn_reward.h"

#include "core/keys.h"
#include "platform/engine.h"
#include "platform/kits/device.h"
#include "platform/save_store.h"
#include "platform/kits/random.h"
#include "platform/log.h"

namespace sg {

void SpawnReward::Start()
{
    const int n = int(SpawnPoints.size());
    SpawnNum = n > 0 && Kits().random ? Kits().random->Range(0, n) : 0;
    Invoke("SpawnItems", kSpawnDelay);
}

namespace {

// Minutes since 2000-01-01 of a device time (days from the civil calendar).
int DeviceMinute(const LocalTime& t)
{
    // Years are counted from March, which puts the leap day last: January 2000 belongs to year
    // 1999, month 10, giving day 306 of that year and a total of 0 for 2000-01-01.
    const int y = t.year - (t.month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (t.month + (t.month > 2 ? -3 : 9)) + 2) / 5 + t.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = (long long)era * 146097 + doe - 730425; // 730425: 0000-03-01 to 2000-01-01
    return int(days * 1440 + t.hour * 60 + t.minute);
}

} // namespace

void SpawnReward::SpawnItems()
{
    // A clock set back (or a stored minute far ahead) must not hold pickups back for long.
    if (Device* device = Kits().device) {
        const int now = DeviceMinute(device->LocalNow());
        const int next = Store().GetInt(keys::kPickupsNextAt);
        // With 105 stored, a visit at minute 103 has 2 left and gets nothing, and one at 105
        // spawns again. With the clock set back to 60 the gap is 45, more than the wait can be, so
        // pickups appear and 65 is stored.
        if (next > now && next - now <= kRespawnMinutes) {
            LogInfo("pickups", "none this visit: the last ones were spawned less than " + std::to_string(kRespawnMinutes) +
                                   " minutes ago");
            return;
        }
        Store().SetInt(keys::kPickupsNextAt, now + kRespawnMinutes);
    }
    const int n = int(SpawnPoints.size());
    if (n == 0 || int(SpawnPoints2.size()) < n) {
        LogWarning("pickups", "the two pickup arrays want the same, non-zero length");
        return;
    }
    // With four points, SpawnNum 2 puts the diamonds at 1 and SpawnNum 0 wraps to 3; with a single
    // point both kinds share it.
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
