#pragma once
// The timed delivery missions of the free-roam world, one at a time: a start marker opens the
// mission panel, starting loads the cargo and spawns police and a countdown, the destination pays.

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/object_ref.h"

namespace sg {

class Label;
class Loadplayer;
class SuspensionWorkshop;
class Wallet;

class Levels : public Component {
    SG_COMPONENT(Levels)
public:
    /// Gives the player's spawned car.
    Loadplayer* loadplayer = nullptr;
    /// Lowers and restores the car's suspension for the cargo.
    SuspensionWorkshop* _CustomizerExample = nullptr;
    /// Start and destination marker of each mission.
    std::vector<GameObject*> LevelsStart;
    std::vector<GameObject*> LevelsEnd;
    /// Minimap icons of the start and destination markers.
    std::vector<GameObject*> LevelsStartMiniMap;
    std::vector<GameObject*> LevelsEndMiniMap;
    /// Seconds allowed.
    std::vector<int> Time;
    /// Experience, gem and money rewards.
    std::vector<int> LvlXp;
    std::vector<int> Gems;
    /// Cargo description texts (Persian, in reading order).
    std::vector<std::string> Contents;
    std::vector<int> WorkRew;
    /// Spawn point of each mission's police group and countdown.
    std::vector<GameObject*> Police;
    /// Cargo asset of each mission.
    std::vector<std::string> ContentObject;
    /// Number of the current mission.
    int LvlNum = 0;
    /// A mission has been started and its panel not opened since.
    bool Started = false;
    /// Mission panel texts.
    Label* TimerTxt = nullptr;
    Label* Xp = nullptr;
    Label* Gem = nullptr;
    Label* Reward = nullptr;
    Label* ContentsTxt = nullptr;
    /// Money paid at the end of a mission.
    int WRew = 0;
    /// The countdown label.
    Label* TimerObj = nullptr;
    /// The mission panel.
    GameObject* PanelStart = nullptr;
    /// The running mission's police group, cargo and countdown.
    Ref<GameObject> PoliceObj;
    Ref<GameObject> ContentsObj;
    Ref<GameObject> LvlTimer;
    /// The scene's wallet.
    Wallet* PriceTXT = nullptr;

    /// Starts the current mission.
    void StartLevel();
    /// Fills the mission panel for the current mission.
    void ShowR();
    /// Finishes the current mission successfully.
    void LvlEnd();
    /// Ends the current mission as lost.
    void LoseLevel();
    /// Advances to the next mission.
    void NxtLevle();
    /// Offers the current mission: its start marker and icon.
    void LvlTrue();
    /// Hides the mission panel.
    void SetFlase();
    /// Hides every marker icon.
    void MiniMapIcon();
    /// Shows the current mission's start icon.
    void SetStarIcon();
    /// Refreshes the wallet, level and experience displays and hides the hit indicator.
    void Checking();
    /// Number of missions.
    int Count() const { return int(LevelsStart.size()); }

    void Start() override;
    void Describe(Describer& d) override;

private:
    void PanelTexts();
    void RemoveRunning();
    void ShowStart(int mission);
    void ShowOnly(GameObject* icon);
    std::string Shaped(const std::string& text) const;
};

} // namespace sg
