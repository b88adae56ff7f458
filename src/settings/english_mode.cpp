/*
 * Keeps one process-wide flag, which a setter overwrites and an update recomputes from the saved
 * settings or the device.
 */
#include "settings/english_mode.h"

#include "core/keys.h"
#include "platform/kits/device.h"
#include "platform/save_store.h"

namespace sg {

namespace {
bool g_english = false;
}

bool EnglishMode() { return g_english; }

void SetEnglishMode(bool english) { g_english = english; }

void UpdateEnglishMode(const SaveStore& store, const Device* device)
{
    if (store.GetInt(keys::kSetLanguage) == 0) {
        // Without a device the flag keeps its earlier value.
        if (device) g_english = device->SystemLanguage() != Device::kUnknownLanguage;
        return;
    }
    const int language = store.GetInt(keys::kLanguage);
    if (language == 0 || language == 1) g_english = language == 1;
}

} // namespace sg
