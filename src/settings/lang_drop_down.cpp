/*
 * Connects a drop-down to the saved language choice. Awake restores the saved position and then
 * subscribes; a later choice is validated, saved and followed by a scene load, so the new name is
 * in the store before anything reads it again.
 */
#include "settings/lang_drop_down.h"

#include "core/keys.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/widgets.h"

namespace sg {
namespace {
constexpr int kBootScene = 0;
}

void LangDropDown::Awake()
{
    drp = GetComponent<Dropdown>();
    if (!drp) {
        LogError("language", "a language drop-down without its drop-down on " + gameObject().name);
        return;
    }
    // Setting the value silently, before subscribing, keeps the restore from counting as a choice
    // and reloading the game.
    drp->SetValueWithoutNotify(Store().GetInt(keys::kLanguageIndex, 0));
    // Read back from the widget, so index holds the position it actually shows.
    index = drp->value();
    drp->OnValueChanged(*this, "OnLanguageChanged");
    m_listened = drp;
}

void LangDropDown::OnLanguageChanged(int position)
{
    // A position without a file (a drop-down longer than its list) changes nothing.
    if (position < 0 || position >= int(myLangs.size())) {
        LogError("language", "no language file for drop-down entry " + std::to_string(position));
        return;
    }
    index = position;
    Store().SetInt(keys::kLanguageIndex, index);
    Store().SetString(keys::kLanguageName, myLangs[std::size_t(index)]);
    LogInfo("language", "language changed to " + myLangs[std::size_t(index)]);
    ApplyLanguageChanges();
}

void LangDropDown::ApplyLanguageChanges() { Scenes().LoadScene(kBootScene); }

void LangDropDown::OnDestroy()
{
    if (Dropdown* listened = m_listened.get()) listened->RemoveAllListeners();
}

void LangDropDown::Describe(Describer& d)
{
    SG_FIELD(d, myLangs);
    SG_FIELD(d, drp);
    SG_FIELD(d, index);
    SG_OP(d, OnLanguageChanged);
    SG_OP(d, ApplyLanguageChanges);
}

} // namespace sg
