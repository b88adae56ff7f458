#include "settings/setting.h"

#include <string>

#include "platform/game_object.h"
#include "platform/log.h"

namespace sg {

void Setting::OpenSettingsPanels(int Get)
{
    // Buttons carry their index from the scene design; a wrong one is logged and opens nothing,
    // so a bad button never leaves the menu half open.
    if (Get < 0 || Get >= int(SettingsPanels.size()) || !SettingsPanels[std::size_t(Get)]) {
        LogError("settings", "no settings panel " + std::to_string(Get) + " (there are " +
                                 std::to_string(SettingsPanels.size()) + ")");
        return;
    }
    for (GameObject* panel : SettingsPanels)
        if (panel) panel->SetActive(false);
    if (_panelSettings) _panelSettings->SetActive(true);
    SettingsPanels[std::size_t(Get)]->SetActive(true);
}

void Setting::Describe(Describer& d)
{
    SG_FIELD(d, SettingsPanels);
    SG_FIELD(d, _panelSettings);
    SG_OP(d, OpenSettingsPanels);
}

} // namespace sg
