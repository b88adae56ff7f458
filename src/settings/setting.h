#pragma once
// The settings menu of the hub and the driving scenes. For now it only opens its sub-panels by
// index, which the wallet display uses for its shortage notice; the panel indices are fixed, so
// the menu's own panels keep their numbers as they are filled in.

#include <vector>

#include "platform/component.h"

namespace sg {

class Setting : public Component {
    SG_COMPONENT(Setting)
public:
    /// The sub-panel that tells the player a purchase is short of money or gems.
    static constexpr int kShortagePanel = 8;

    /// The menu's sub-panels, shown one at a time by index.
    std::vector<GameObject*> SettingsPanels;
    /// The menu's frame, shown whenever a sub-panel opens.
    GameObject* _panelSettings = nullptr;

    /// Hides every sub-panel, shows the frame and then sub-panel `Get`.
    void OpenSettingsPanels(int Get);

    void Describe(Describer& d) override;
};

} // namespace sg
