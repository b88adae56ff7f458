#pragma once
// The player's level and experience: three per-profile store entries, the level-up rule, and their
// display on level labels and experience bars. Each scene that shows or grants experience has one;
// grants go through GrantXp().

#include <vector>

#include "platform/component.h"

namespace sg {

class Engine;
class Label;
class Slider;

class LevelXp : public Component {
    SG_COMPONENT(LevelXp)
public:
    /// The first experience maximum, and what each level-up adds to it.
    static constexpr int kXpStep = 1000;

    /// Show the level number; written on a level-up only.
    std::vector<Label*> LevelTxt;
    /// Show the experience: maximum `MaxXp`, value `Xp`.
    std::vector<Slider*> XpSlider;
    /// Current level.
    int Lvl = 0;
    /// Experience gathered towards the next level.
    int Xp = 0;
    /// Experience needed for the next level.
    int MaxXp = 0;

    /// Reloads the three numbers from the store, updates every bar, then LevelUp().
    void Refresh();
    /// At `MaxXp` or more: a level up, the experience above the maximum kept towards the next,
    /// maximum + 1000, again while the rest reaches the new maximum; labels and bars shown, all
    /// three stored.
    void LevelUp();
    /// First-use set-up: the first maximum of 1000 once per installation, then loads the numbers.
    void GetInformation();

    void Awake() override;
    /// Refresh() at once and once more 1 s later.
    void Start() override;
    void Describe(Describer& d) override;
};

/// The one way to grant experience: adds `amount` to "LevelXp" + profile name and, when `refresh`,
/// refreshes the scene's LevelXp (if it has one) so the bars show it and a level-up happens now.
/// Without a refresh the grant is applied by the next Refresh(), at the latest in the next scene.
void GrantXp(Engine& engine, int amount, bool refresh = true);

} // namespace sg
