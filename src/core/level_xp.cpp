/*
 * Keeps the player's level and experience in step between the store, which holds the lasting
 * values, and the fields the display is drawn from. GrantXp() writes to the store alone; Refresh()
 * then reloads the fields, draws the bars and hands over to LevelUp(), which writes back only when
 * a level is gained. Awake() runs the first-use set-up before Start() makes the first Refresh(),
 * so the first maximum is stored by then.
 */
#include "core/level_xp.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/keys.h"
#include "core/saturating.h"
#include "platform/engine.h"
#include "platform/save_store.h"
#include "platform/widgets.h"

namespace sg {
namespace {

void ShowOnBars(const std::vector<Slider*>& bars, int maxXp, int xp)
{
    for (Slider* bar : bars) {
        if (!bar) continue;
        bar->maxValue = float(maxXp);
        bar->SetValue(float(xp));
    }
}

} // namespace

void LevelXp::Awake() { GetInformation(); }

void LevelXp::Start()
{
    Refresh();
    // The second pass picks up experience that was stored without a refresh during the scene's
    // first second.
    Invoke("Refresh", 1.0f);
}

void LevelXp::GetInformation()
{
    SaveStore& store = Store();
    const std::string profile = keys::ProfileName(store);
    // The flag is one for the installation, not per profile. This branch leaves MaxXp unread until
    // Refresh() loads it.
    if (store.GetInt(keys::kStartLevell) == 0) {
        store.SetInt(keys::LevelMaxXp(profile), kXpStep);
        Lvl = store.GetInt(keys::Level(profile));
        Xp = store.GetInt(keys::LevelXp(profile));
        store.SetInt(keys::kStartLevell, 1);
        return;
    }
    Lvl = store.GetInt(keys::Level(profile));
    Xp = store.GetInt(keys::LevelXp(profile));
    MaxXp = store.GetInt(keys::LevelMaxXp(profile));
}

void LevelXp::Refresh()
{
    const SaveStore& store = Store();
    const std::string profile = keys::ProfileName(store);
    Lvl = store.GetInt(keys::Level(profile));
    Xp = store.GetInt(keys::LevelXp(profile));
    MaxXp = store.GetInt(keys::LevelMaxXp(profile));
    ShowOnBars(XpSlider, MaxXp, Xp);
    LevelUp();
}

void LevelXp::LevelUp()
{
    // Reaching the maximum exactly is enough. With Xp 3500 and MaxXp 1000 the loop leaves 2500 of
    // 2000, then 500 of 3000, so two levels are gained.
    if (Xp < MaxXp) return;
    // Experience above the maximum is the player's: it counts towards the next level, and a grant
    // worth several levels gives them all. The maximum grows with each, so this ends.
    do {
        Xp -= std::max(MaxXp, 0); // a stored maximum below 0 (a broken store) spends nothing
        MaxXp = SaturatingAdd(MaxXp, kXpStep);
        Lvl = SaturatingAdd(Lvl, 1);
    } while (Xp >= MaxXp && MaxXp < std::numeric_limits<int>::max());
    for (Label* label : LevelTxt)
        if (label) label->SetText(std::to_string(Lvl));
    // Refresh() has drawn the bars with the numbers from before the level-up.
    ShowOnBars(XpSlider, MaxXp, Xp);
    SaveStore& store = Store();
    const std::string profile = keys::ProfileName(store);
    store.SetInt(keys::Level(profile), Lvl);
    store.SetInt(keys::LevelXp(profile), Xp);
    store.SetInt(keys::LevelMaxXp(profile), MaxXp);
}

void LevelXp::Describe(Describer& d)
{
    SG_FIELD(d, LevelTxt);
    SG_FIELD(d, XpSlider);
    SG_FIELD(d, Lvl);
    SG_FIELD(d, Xp);
    SG_FIELD(d, MaxXp);
    SG_OP(d, Refresh);
    SG_OP(d, LevelUp);
    SG_OP(d, GetInformation);
}

void GrantXp(Engine& engine, int amount, bool refresh)
{
    SaveStore& store = engine.Store();
    const std::string key = keys::LevelXp(store);
    store.SetInt(key, SaturatingAdd(store.GetInt(key), amount));
    if (!refresh) return;
    if (LevelXp* level = engine.FindObjectOfType<LevelXp>()) level->Refresh();
}

} // namespace sg
