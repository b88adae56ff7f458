/*
 * Drives a SaveStore over a headless backend whose faults and stored values the tests control, and
 * checks which changes reach the disk, when they do, and what can still be read while they cannot.
 * FaultyStore holds both ends: tests write through the store, move a made-up clock with
 * CommitFrame, then look into the shared disk record directly. The last test hands the same store
 * to an Engine, whose frames, pause, scene change and quit do the committing instead.
 */
#include "platform/save_store.h"

#include <gtest/gtest.h>

#include <string>

#include "backends/headless/faulty_store.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace sg {
namespace {

using Fault = FaultyStoreBackend::Fault;

struct FaultyStore {
    std::shared_ptr<FaultyStoreBackend::Control> disk = std::make_shared<FaultyStoreBackend::Control>();
    std::unique_ptr<SaveStore> store = std::make_unique<SaveStore>(std::make_unique<FaultyStoreBackend>(nullptr, disk));
    std::vector<std::string> log;
    // Declared last so that log exists before the sink can write to it. The lambda keeps this, so
    // a FaultyStore must stay where it was built; the destructor puts the old sink back before log
    // goes away.
    LogSink previous = SetLogSink([this](LogLevel, std::string_view tag, std::string_view message) {
        log.push_back("[" + std::string(tag) + "] " + std::string(message));
    });
    ~FaultyStore() { SetLogSink(previous); }
    std::int32_t OnDisk(const std::string& key)
    {
        auto it = disk->disk.find(key);
        // -1 means the key is not on disk, so a test cannot tell it from a stored -1. A key that
        // holds another type throws.
        return it == disk->disk.end() ? -1 : std::get<std::int32_t>(it->second);
    }
};

TEST(SaveStoreFaults, EveryFaultKeepsPlayingFromMemoryAndWritesAllPendingOnceItHeals)
{
    for (Fault fault : {Fault::DiskFull, Fault::IoError, Fault::Locked}) {
        SCOPED_TRACE(int(fault));
        FaultyStore f;
        SaveStore& store = *f.store;
        store.SetInt("RVC", 100);
        store.SetInt("gone", 1);
        // Both keys must be on disk before the fault, or the later delete would have nothing to
        // remove.
        store.CommitFrame(0.0);
        ASSERT_EQ(f.OnDisk("RVC"), 100);

        f.disk->fault = fault;
        store.SetInt("RVC", 250);
        store.DeleteKey("gone");
        store.CommitFrame(1.0);
        EXPECT_TRUE(store.SavingFails());
        EXPECT_EQ(store.GetInt("RVC"), 250) << "the game plays on with what it holds";
        EXPECT_FALSE(store.HasKey("gone"));
        EXPECT_EQ(f.OnDisk("RVC"), 100);
        ASSERT_EQ(f.log.size(), 1u);
        EXPECT_NE(f.log[0].find(FaultyStoreBackend(nullptr, f.disk).LastError()), std::string::npos) << f.log[0];

        // While failing, a retry at most once a second rather than a failed write every frame.
        const int writes = f.disk->writes;
        // These commits run from about 1.017 to 1.983, all less than a second after the failed one
        // at 1.0. The last value set is 59, which the disk must show after healing.
        for (int frame = 1; frame < 60; ++frame) {
            store.SetInt("RVG", frame);
            store.CommitFrame(1.0 + frame / 60.0);
        }
        EXPECT_EQ(f.disk->writes, writes);
        store.CommitFrame(2.0);
        EXPECT_EQ(f.disk->writes, writes + 1);
        EXPECT_EQ(f.log.size(), 1u) << "one line per run of failures";

        // Nothing new is set here: the commit at 3.0 has to bring out the changed value, the new
        // key and the delete, all still pending.
        f.disk->fault = Fault::None;
        store.CommitFrame(3.0);
        EXPECT_FALSE(store.SavingFails());
        EXPECT_FALSE(store.HasPendingChanges());
        EXPECT_EQ(f.OnDisk("RVC"), 250);
        EXPECT_EQ(f.OnDisk("RVG"), 59);
        EXPECT_EQ(f.disk->disk.count("gone"), 0u);
        EXPECT_EQ(f.log.back(), "[store] saving works again");
    }
}

TEST(SaveStoreFaults, AStoreThatCouldNotOpenSaysSoAndNeverWrites)
{
    auto store = SaveStore::Unsaveable();
    EXPECT_TRUE(store->SavingFails());
    store->SetInt("RVC", 5);
    EXPECT_FALSE(store->Commit());
    EXPECT_EQ(store->GetInt("RVC"), 5);
    EXPECT_EQ(store->PendingCount(), 1u);
}

TEST(SaveStoreWear, ValuesThatChangeEveryFrameReachTheDiskAtMostOnceASecond)
{
    FaultyStore f;
    SaveStore& store = *f.store;
    store.SetFloat("DirtLvl", 0.0f);
    store.CommitFrame(0.0);
    const int start = f.disk->writes;
    // Ten seconds of driving at 60 frames a second, the dirt growing every frame.
    float dirt = 0;
    for (int frame = 1; frame <= 600; ++frame) {
        dirt += 0.01f;
        store.SetFloat("DirtLvl", dirt, StoreWrite::Coalesced);
        store.CommitFrame(frame / 60.0);
    }
    // The clock ends at 10 s, so one write a second gives ten; nine leaves room for an interval
    // that stretches by a frame.
    EXPECT_LE(f.disk->writes - start, 10);
    EXPECT_GE(f.disk->writes - start, 9);

    // Money spent in a coalescing second is on disk by the end of its frame, dirt with it.
    store.SetFloat("DirtLvl", dirt + 1, StoreWrite::Coalesced);
    store.CommitFrame(10.01);
    store.SetInt("RVC", 42);
    store.CommitFrame(10.02);
    EXPECT_EQ(f.OnDisk("RVC"), 42);
    EXPECT_EQ(std::get<float>(f.disk->disk.at("DirtLvl")), dirt + 1);

    // A pause (Commit) saves the latest coalesced value at once.
    store.SetFloat("DirtLvl", dirt + 2, StoreWrite::Coalesced);
    // Only 0.01 s after the last write, so the value waits until Commit forces it out.
    store.CommitFrame(10.03);
    EXPECT_NE(std::get<float>(f.disk->disk.at("DirtLvl")), dirt + 2);
    store.Commit();
    EXPECT_EQ(std::get<float>(f.disk->disk.at("DirtLvl")), dirt + 2);
}

TEST(SaveStoreWear, TheEngineSavesCoalescedValuesAtPauseSceneChangeAndQuit)
{
    // Declared before the engine, which gets a bare pointer to the store, so that the store is
    // destroyed after it.
    FaultyStore f;
    Services services;
    services.store = f.store.get();
    Engine engine(services);
    engine.Scenes().Register(0, "A", [](Scene&) {});
    engine.Scenes().Register(1, "B", [](Scene&) {});
    engine.LoadSceneNow(0);
    engine.Frame(1.0f / 60);
    float dirt = 1;
    auto drive = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            f.store->SetFloat("DirtLvl", dirt += 0.01f, StoreWrite::Coalesced);
            engine.Frame(1.0f / 60);
        }
    };
    auto onDisk = [&] { return std::get<float>(f.disk->disk.at("DirtLvl")); };
    // Five frames last about 0.083 s, so the one-second interval alone would leave the latest
    // value waiting.
    drive(5);
    engine.Pause();
    EXPECT_EQ(onDisk(), dirt);
    drive(5);
    engine.Scenes().LoadScene(1);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(onDisk(), dirt);
    drive(5);
    engine.Quit();
    EXPECT_EQ(onDisk(), dirt);
}

} // namespace
} // namespace sg
