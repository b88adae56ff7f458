#pragma once
// The parking levels of the world, one at a time in a fixed cycle: a start marker with its map
// icon offers the current level; starting shows its goal and the course's judge; ending the
// level, won or lost, offers the next one.

#include <vector>

#include "platform/component.h"

namespace sg {

class LevelsParking : public Component {
    SG_COMPONENT(LevelsParking)
public:
    /// Start marker, map icon and parking goal of each level.
    std::vector<GameObject*> LevelsStart;
    std::vector<GameObject*> LevelsStartIcon;
    std::vector<GameObject*> LevelsEnd;
    /// The current level.
    int LvlNum = 0;
    /// The level panel.
    GameObject* PanelStart = nullptr;
    /// The parking course with its judge.
    GameObject* ParkingObj = nullptr;
    /// Failure panel, the one-, two- and three-star displays and the success panel.
    GameObject* PanelLose = nullptr;
    GameObject* oneSt = nullptr;
    GameObject* twoSt = nullptr;
    GameObject* threeSt = nullptr;
    GameObject* suc = nullptr;

    /// Starts the current level.
    void StartLevel();
    /// Ends the level, won or lost.
    void LvlEnd();
    /// The next level of the cycle becomes current.
    void NxtLevle();
    /// Offers the current level: its start marker, and its icon 0.6 s later.
    void LvlTrue();
    /// Hides the level panel.
    void SetFlase();
    /// Hides every start icon.
    void MiniMapIcon();
    /// Shows the start icon of the current level.
    void SetStarIcon();
    /// Refreshes the on-screen wallet.
    void Checking();
    /// Number of levels.
    int Count() const { return int(LevelsStart.size()); }

    void Start() override;
    void Describe(Describer& d) override;
};

} // namespace sg
