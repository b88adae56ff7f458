/*
 * Feeds rows of stored language settings and device languages through one update of the
 * process-wide English flag, then compares the flag with the expected value. The flag is given a
 * known value before the update, so a row can also show that the update left it alone.
 */
#include "settings/english_mode.h"

#include <gtest/gtest.h>

#include "backends/headless/fixed_device.h"
#include "core/keys.h"
#include "platform/save_store.h"

namespace sg {
namespace {

struct ModeCase {
    const char* name;
    int setLanguage;
    int language;
    const char* systemLanguage;
    bool before; ///< the flag before the update
    bool english;
};

TEST(EnglishMode, FollowsTheDeviceUntilThePlayerChoosesThenTheChoice)
{
    // The two numbers are the stored set-language mark and the stored language. With mark 0 the
    // device's language decides; with mark 1 the language does, 0 for Persian and 1 for English,
    // while 7 changes nothing.
    const ModeCase kCases[] = {
        {"EnglishDevice", 0, 0, "English", false, true},
        {"ArabicDevice", 0, 0, "Arabic", false, true},
        {"UnknownDevicePersian", 0, 1, "Unknown", true, false},
        {"ChosePersianOnAnEnglishDevice", 1, 0, "English", true, false},
        {"ChoseEnglish", 1, 1, "Unknown", false, true},
        {"OddChoiceKeepsTheFlag", 1, 7, "English", false, false},
        {"OddChoiceKeepsTheFlagOn", 1, 7, "Unknown", true, true},
    };
    for (const ModeCase& c : kCases) {
        SCOPED_TRACE(c.name);
        SaveStore store;
        store.SetInt(keys::kSetLanguage, c.setLanguage);
        store.SetInt(keys::kLanguage, c.language);
        FixedDevice device;
        device.SetSystemLanguage(c.systemLanguage);
        SetEnglishMode(c.before);
        UpdateEnglishMode(store, &device);
        EXPECT_EQ(EnglishMode(), c.english);
    }
    // The flag outlives this test, so it goes back to off for whatever runs next in the process.
    SetEnglishMode(false);
}

} // namespace
} // namespace sg
