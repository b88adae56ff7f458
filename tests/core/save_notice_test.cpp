/*
 * Checks that the player is told when progress cannot be saved, in the boot, hub and world scenes
 * and in both languages. The fixture gives the engine a store whose disk can be made to fail
 * through a shared control object. Each case breaks the disk, writes a value, waits for the
 * notice, then repairs the disk and expects the notice gone and the value written.
 */
#include "core/save_notice.h"

#include <gtest/gtest.h>

#include "backends/headless/faulty_store.h"
#include "garage/garage_fixture.h"
#include "platform/widgets.h"
#include "settings/english_mode.h"

namespace sg {
namespace {

using Fault = FaultyStoreBackend::Fault;

struct DiskFirst { // a base listed first: the store outlives the fixture's engine
    // Shared with the backend, so a test can change the fault and look at the disk contents while
    // the store is in use.
    std::shared_ptr<FaultyStoreBackend::Control> disk = std::make_shared<FaultyStoreBackend::Control>();
    SaveStore faulty{std::make_unique<FaultyStoreBackend>(nullptr, disk)};
};

struct FailingDisk : DiskFirst, test::GarageFixture {
    // Swapped before a scene is loaded, so the components work on the faulty store from their
    // creation.
    FailingDisk() { game.engine.services.store = &faulty; }
    // The language flag is process-wide: leave it as the other tests expect it.
    ~FailingDisk() { SetEnglishMode(false); }
};

TEST(SaveNotice, EveryScreenTellsThePlayerWhileProgressIsNotSavedAndClearsWhenItIs)
{
    struct Case {
        const char* name;
        int scene;
        bool english;
    };
    for (const Case c : {Case{"Boot", 0, true}, Case{"Hub", 1, false}, Case{"World", 2, true}}) {
        SCOPED_TRACE(c.name);
        FailingDisk f;
        f.faulty.SetInt("CarN", 1);
        f.faulty.SetInt("Privacy", 0);
        f.game.engine.LoadSceneNow(c.scene);
        f.game.Seconds(0.5);
        // Set after the scene has started, so the notice cannot rely on the language it was
        // created under.
        SetEnglishMode(c.english);
        auto* notice = f.game.engine.FindObjectOfType<SaveNotice>(true);
        ASSERT_NE(notice, nullptr);
        EXPECT_FALSE(notice->Notice->ActiveSelf());

        f.disk->fault = Fault::DiskFull;
        f.faulty.SetInt("RVC", 777);
        f.game.Seconds(1.5);
        EXPECT_TRUE(notice->Notice->ActiveSelf());
        EXPECT_EQ(notice->NoticeTxt->text,
                  c.english ? std::string(SaveNotice::kEnglish) : "[" + std::string(SaveNotice::kPersian) + "]");
        // A failed save does not lose the value for the running game: reads still return it.
        EXPECT_EQ(f.faulty.GetInt("RVC"), 777);

        f.disk->fault = Fault::None;
        // The value is not set again, so its arrival on disk shows that the pending change was
        // saved once the disk recovered.
        f.game.Seconds(1.5);
        EXPECT_FALSE(notice->Notice->ActiveSelf());
        EXPECT_EQ(std::get<std::int32_t>(f.disk->disk.at("RVC")), 777);
    }
}

} // namespace
} // namespace sg
