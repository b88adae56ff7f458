/*
 * Cycles through the parking levels, with LvlNum choosing the marker, icon and goal. StartLevel
 * swaps the start marker for the goal and activates ParkingObj, whose active state marks a level
 * as under way. LvlEnd hides the course and result displays, then queues hiding the panel,
 * advancing LvlNum and offering the next level, in that order.
 */
#include "modes/levels_parking.h"

#include "core/wallet.h"
#include "platform/engine.h"

namespace sg {

namespace {
constexpr float kIconsHideDelay = 1;
constexpr float kStartIconDelay = 2;
constexpr float kPanelHideDelay = 0.1f;
constexpr float kNextDelay = 0.4f;
constexpr float kOfferDelay = 1;
// Counted from LvlTrue, so the icon appears 1 + 0.6 = 1.6 seconds after the level ends.
constexpr float kIconDelay = 0.6f;

void Show(GameObject* o, bool visible)
{
    if (o) o->SetActive(visible);
}

GameObject* At(const std::vector<GameObject*>& list, int i)
{
    return i >= 0 && i < int(list.size()) ? list[std::size_t(i)] : nullptr;
}
} // namespace

void LevelsParking::Start()
{
    for (GameObject* o : LevelsStart) Show(o, false);
    for (GameObject* o : LevelsEnd) Show(o, false);
    Show(At(LevelsStart, LvlNum), true);
    Invoke("MiniMapIcon", kIconsHideDelay);
    Invoke("SetStarIcon", kStartIconDelay);
}

void LevelsParking::StartLevel()
{
    // The course of a level under way is not started twice.
    if (Count() == 0 || (ParkingObj && ParkingObj->ActiveSelf())) return;
    Show(At(LevelsStart, LvlNum), false);
    MiniMapIcon();
    Show(At(LevelsEnd, LvlNum), true);
    Invoke("SetFlase", kPanelHideDelay);
    // Activated last, once the goal is visible; from here on the guard above turns away further
    // starts.
    Show(ParkingObj, true);
}

void LevelsParking::LvlEnd()
{
    // Must run while LvlNum still names the ended level; after NxtLevle the lookup would hide
    // another level's goal.
    for (GameObject* o : {ParkingObj, oneSt, twoSt, threeSt, suc, At(LevelsEnd, LvlNum), PanelLose}) Show(o, false);
    Invoke("SetFlase", kPanelHideDelay);
    Invoke("NxtLevle", kNextDelay);
    Invoke("LvlTrue", kOfferDelay);
    Checking();
}

void LevelsParking::NxtLevle()
{
    const int n = Count();
    // The last level leads back to 0, and the test avoids a remainder by zero when there are no
    // levels.
    LvlNum = n > 0 ? (LvlNum + 1) % n : 0;
    Checking();
}

void LevelsParking::LvlTrue()
{
    Show(At(LevelsStart, LvlNum), true);
    MiniMapIcon();
    Invoke("SetStarIcon", kIconDelay);
}

void LevelsParking::SetFlase() { Show(PanelStart, false); }

void LevelsParking::MiniMapIcon()
{
    for (GameObject* o : LevelsStartIcon) Show(o, false);
}

void LevelsParking::SetStarIcon() { Show(At(LevelsStartIcon, LvlNum), true); }

void LevelsParking::Checking()
{
    if (auto* wallet = FindObjectOfType<Wallet>()) wallet->RefreshData();
}

void LevelsParking::Describe(Describer& d)
{
    SG_FIELD(d, LevelsStart);
    SG_FIELD(d, LevelsStartIcon);
    SG_FIELD(d, LevelsEnd);
    SG_FIELD(d, LvlNum);
    SG_FIELD(d, PanelStart);
    SG_FIELD(d, ParkingObj);
    SG_FIELD(d, PanelLose);
    SG_FIELD(d, oneSt);
    SG_FIELD(d, twoSt);
    SG_FIELD(d, threeSt);
    SG_FIELD(d, suc);
    SG_OP(d, StartLevel);
    SG_OP(d, LvlEnd);
    SG_OP(d, NxtLevle);
    SG_OP(d, LvlTrue);
    SG_OP(d, SetFlase);
    SG_OP(d, MiniMapIcon);
    SG_OP(d, SetStarIcon);
    SG_OP(d, Checking);
}

} // namespace sg
