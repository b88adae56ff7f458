/*
 * Runs delivery missions in a cycle, with LvlNum as the shared index into parallel lists. Start
 * draws the first mission, and StartLevel spawns the countdown, police and cargo and swaps the
 * start marker for the destination. LvlEnd and LoseLevel both remove what was spawned and queue
 * the same delayed steps: hide the panel, advance LvlNum, offer the new mission. The spawned
 * references also serve as the sign that a mission is running, so they must be cleared before
 * another can start.
 */
#include "modes/levels.h"

#include <cmath>

#include "core/level_xp.h"
#include "core/wallet.h"
#include "customise/suspension_workshop.h"
#include "garage/item_property.h"
#include "garage/loadplayer.h"
#include "modes/timer_count_down.h"
#include "platform/engine.h"
#include "platform/kits/random.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/text_shaper.h"
#include "platform/widgets.h"
#include "world/police_hit.h"

namespace sg {

namespace {
constexpr float kIconsHideDelay = 1;
// Must stay longer than kIconsHideDelay, or the general hiding of icons would wipe out the start
// icon just shown.
constexpr float kStartIconDelay = 2;
constexpr float kPanelHideDelay = 0.1f;
// Must stay below kOfferDelay: LvlTrue offers whichever mission LvlNum names when it runs, so the
// advance has to come first.
constexpr float kNextDelay = 0.4f;
constexpr float kOfferDelay = 1;
constexpr int kTimeBonusPerSecond = 5;

void Show(GameObject* o, bool visible)
{
    if (o) o->SetActive(visible);
}

// An index outside the list gives a default value (0, null or an empty string), so a list may be
// shorter than LevelsStart. With three rewards, mission 3 reads a reward of 0.
template <class T> T At(const std::vector<T>& list, int i)
{
    return i >= 0 && i < int(list.size()) ? list[std::size_t(i)] : T{};
}

void SetText(Label* label, const std::string& text)
{
    if (label) label->SetText(text);
}
} // namespace

std::string Levels::Shaped(const std::string& text) const
{
    // Without a text shaper the text is shown as it is stored.
    return Kits().shaper ? Kits().shaper->Shape(text) : text;
}

void Levels::Start()
{
    const int n = Count();
    // Falls back to mission 0 when there are no missions or no random source.
    LvlNum = n > 0 && Kits().random ? Kits().random->Range(0, n) : 0;
    for (GameObject* o : LevelsStart) Show(o, false);
    for (GameObject* o : LevelsEnd) Show(o, false);
    Show(At(LevelsStart, LvlNum), true);
    PanelTexts();
    Invoke("MiniMapIcon", kIconsHideDelay);
    Invoke("SetStarIcon", kStartIconDelay);
}

// Leaves the cargo text alone; StartLevel and ShowR set that themselves.
void Levels::PanelTexts()
{
    SetText(Reward, std::to_string(At(WorkRew, LvlNum)));
    SetText(Gem, std::to_string(At(Gems, LvlNum)));
    SetText(Xp, std::to_string(At(LvlXp, LvlNum)));
    SetText(TimerTxt, std::to_string(At(Time, LvlNum)));
}

void Levels::StartLevel()
{
    // A second press of the start button while the panel closes starts nothing more.
    if (Count() == 0 || PoliceObj || LvlTimer) return;
    PriceTXT = FindObjectOfType<Wallet>();
    GameObject* spawnAt = At(Police, LvlNum);
    // The countdown and the police share this spot; a mission without a spawn point uses
    // default-constructed values.
    const Vec3 at = spawnAt ? spawnAt->Position() : Vec3{};
    const Quat facing = spawnAt ? spawnAt->Rotation() : Quat{};
    LvlTimer = Spawn("Timer", at, facing);
    if (!LvlTimer) LogWarning("missions", "no Timer asset");
    Started = true;
    ShowOnly(At(LevelsEndMiniMap, LvlNum));
    SetText(TimerObj, "");
    Show(At(LevelsStart, LvlNum), false);
    Show(At(LevelsEnd, LvlNum), true);
    Invoke("SetFlase", kPanelHideDelay);
    if (!Contents.empty()) {
        const int pick = Kits().random ? Kits().random->Range(0, int(Contents.size())) : 0;
        SetText(ContentsTxt, Shaped(At(Contents, pick)));
    }
    PanelTexts();
    PoliceObj = Spawn("Police", at, facing);
    // The spawned countdown gets its limit from the mission's entry here. If the spawn failed, the
    // mission still goes on without one.
    if (LvlTimer)
        if (auto* countdown = LvlTimer->GetComponentInChildren<TimerCountDown>(true)) countdown->timeValue = float(At(Time, LvlNum));
    ItemProperty* record = loadplayer ? loadplayer->Record() : nullptr;
    const std::string cargo = At(ContentObject, LvlNum);
    // Cargo needs the car's record, its ContentPos and an asset name; if one is lacking, the
    // mission runs without cargo.
    if (record && record->ContentPos && !cargo.empty()) ContentsObj = Spawn(cargo, record->ContentPos);
    if (_CustomizerExample) _CustomizerExample->Bar();
}

void Levels::ShowR()
{
    SetText(ContentsTxt, Shaped(At(Contents, LvlNum)));
    PanelTexts();
    // Happens at most once per started mission, because Started is cleared inside. With 12.4
    // seconds left, WRew becomes 5 * 12 = 60.
    if (Started && LvlTimer) {
        // Worked out for a time bonus but never paid: the end of the mission pays the panel's reward.
        if (auto* countdown = LvlTimer->GetComponentInChildren<TimerCountDown>(true))
            WRew = kTimeBonusPerSecond * int(std::nearbyint(countdown->timeValue));
        Started = false;
    }
}

void Levels::RemoveRunning()
{
    // The countdown may have removed itself already; a reference to it then reads as null.
    for (Ref<GameObject>* o : {&PoliceObj, &ContentsObj, &LvlTimer}) {
        // Objects already destroyed are skipped, but each reference is cleared either way;
        // otherwise StartLevel's guard would refuse the next mission.
        if (GameObject* live = o->get(); live && !live->IsDestroyed()) Destroy(live);
        *o = nullptr;
    }
}

void Levels::LvlEnd()
{
    if (Count() == 0) return;
    const int finished = LvlNum;
    WRew = At(WorkRew, finished);
    RemoveRunning();
    Show(At(LevelsEnd, finished), false);
    PanelTexts();
    Invoke("SetFlase", kPanelHideDelay);
    Invoke("NxtLevle", kNextDelay);
    Invoke("LvlTrue", kOfferDelay);
    if (!PriceTXT) PriceTXT = FindObjectOfType<Wallet>();
    if (PriceTXT) {
        // The scope object lives to the end of this block, so it spans both the money and the gem
        // change.
        WalletReasonScope why(PriceTXT, WalletReason::Mission);
        PriceTXT->Money(PriceTXT->Money() + WRew);
        PriceTXT->Gem(PriceTXT->Gem() + At(Gems, finished));
    }
    GrantXp(GetEngine(), At(LvlXp, finished), false);
    // Comes after the payments so that the refreshed displays can pick up the new totals.
    Checking();
    SetText(TimerObj, "");
    if (_CustomizerExample) _CustomizerExample->BrakeUp();
    // The finished mission's start icon stays up only until LvlTrue replaces it with the next
    // mission's.
    ShowOnly(At(LevelsStartMiniMap, finished));
}

void Levels::LoseLevel()
{
    // Two cruisers can bust the player in the same step; the mission is lost once.
    if (Count() == 0 || (!PoliceObj && !LvlTimer && !ContentsObj)) return;
    const int lost = LvlNum;
    if (GameObject* hit = FindHitImg(*this)) hit->SetActive(false);
    Show(At(LevelsEnd, lost), false);
    PanelTexts();
    // The same schedule as after a success, so a loss also moves on to the next mission, but
    // without money, gems or experience.
    Invoke("SetFlase", kPanelHideDelay);
    Invoke("NxtLevle", kNextDelay);
    Invoke("LvlTrue", kOfferDelay);
    // With the references cleared, a second call returns at the guard above.
    RemoveRunning();
    Checking();
    SetText(TimerObj, "");
    if (_CustomizerExample) _CustomizerExample->BrakeUp();
    ShowOnly(At(LevelsStartMiniMap, lost));
}

void Levels::NxtLevle()
{
    if (Count() == 0) return;
    // Wraps around: with five missions, 4 is followed by 0.
    LvlNum = (LvlNum + 1) % Count();
    PanelTexts();
    Checking();
}

void Levels::LvlTrue()
{
    PanelTexts();
    Show(At(LevelsStart, LvlNum), true);
    ShowOnly(At(LevelsStartMiniMap, LvlNum));
}

void Levels::SetFlase() { Show(PanelStart, false); }

void Levels::MiniMapIcon()
{
    for (GameObject* o : LevelsStartMiniMap) Show(o, false);
    for (GameObject* o : LevelsEndMiniMap) Show(o, false);
}

void Levels::SetStarIcon() { Show(At(LevelsStartMiniMap, LvlNum), true); }

// Hiding all icons first leaves at most this one visible; a null icon leaves none.
void Levels::ShowOnly(GameObject* icon)
{
    MiniMapIcon();
    Show(icon, true);
}

void Levels::Checking()
{
    if (auto* wallet = FindObjectOfType<Wallet>()) wallet->RefreshData();
    if (auto* level = FindObjectOfType<LevelXp>()) level->Refresh();
    if (GameObject* hit = FindHitImg(*this)) hit->SetActive(false);
}

void Levels::Describe(Describer& d)
{
    SG_FIELD(d, loadplayer);
    SG_FIELD(d, _CustomizerExample);
    SG_FIELD(d, LevelsStart);
    SG_FIELD(d, LevelsEnd);
    SG_FIELD(d, LevelsStartMiniMap);
    SG_FIELD(d, LevelsEndMiniMap);
    SG_FIELD(d, Time);
    SG_FIELD(d, LvlXp);
    SG_FIELD(d, Gems);
    SG_FIELD(d, Contents);
    SG_FIELD(d, WorkRew);
    SG_FIELD(d, Police);
    SG_FIELD(d, ContentObject);
    SG_FIELD(d, LvlNum);
    SG_FIELD(d, Started);
    SG_FIELD(d, TimerTxt);
    SG_FIELD(d, Xp);
    SG_FIELD(d, Gem);
    SG_FIELD(d, Reward);
    SG_FIELD(d, ContentsTxt);
    SG_FIELD(d, WRew);
    SG_FIELD(d, TimerObj);
    SG_FIELD(d, PanelStart);
    // The references are resolved when the lambda is called, not when the field is registered.
    d.Computed("PoliceObj", [this] { return FieldValue(PoliceObj.get()); });
    d.Computed("ContentsObj", [this] { return FieldValue(ContentsObj.get()); });
    d.Computed("LvlTimer", [this] { return FieldValue(LvlTimer.get()); });
    SG_FIELD(d, PriceTXT);
    SG_OP(d, StartLevel);
    SG_OP(d, ShowR);
    SG_OP(d, LvlEnd);
    SG_OP(d, LoseLevel);
    SG_OP(d, NxtLevle);
    SG_OP(d, LvlTrue);
    SG_OP(d, SetFlase);
    SG_OP(d, MiniMapIcon);
    SG_OP(d, SetStarIcon);
    SG_OP(d, Checking);
}

} // namespace sg
