// A phone's flash wears with every write: a minute of driving must not be a transaction per frame.
#include <gtest/gtest.h>

#include "backends/headless/faulty_store.h"
#include "backends/traffic/lane_traffic.h"
#include "core/keys.h"
#include "garage/garage_fixture.h"

namespace sg {
namespace {

struct KitsFirst { // bases listed first outlive the fixture's engine
    LaneTraffic traffic;
    std::shared_ptr<FaultyStoreBackend::Control> disk = std::make_shared<FaultyStoreBackend::Control>();
    SaveStore counted{std::make_unique<FaultyStoreBackend>(nullptr, disk)};
};

struct Drive : KitsFirst, test::GarageFixture {
    Drive()
    {
        game.engine.services.store = &counted;
        game.engine.services.traffic = &traffic;
        traffic.Attach(game.engine);
        counted.SetInt(keys::CarN(counted), 1);
        game.engine.LoadSceneNow(2);
        game.Seconds(3);
    }
};

TEST(StoreWear, AMinuteOfDrivingIsAboutOneWriteASecondAndTheDirtIsKept)
{
    Drive drive;
    const std::string dirtKey = keys::DirtLvl(drive.game.engine.FindWithTag("Car")->name);
    drive.game.engine.input.SetAxis("throttle", 0.5f);
    const int before = drive.disk->writes;
    drive.game.Seconds(60);
    const int writes = drive.disk->writes - before;
    EXPECT_GE(writes, 55) << "the dirt still reaches the disk while it changes";
    EXPECT_LE(writes, 90) << "something writes to the store every frame";
    // Leaving the world saves the dirt reached, not the value of up to a second before.
    const float dirt = drive.counted.GetFloat(dirtKey);
    EXPECT_GT(dirt, 0.0f);
    drive.game.engine.LoadSceneNow(1);
    EXPECT_EQ(std::get<float>(drive.disk->disk.at(dirtKey)), dirt);
}

} // namespace
} // namespace sg
