#pragma once
// Drop-downs that pick the language file: each entry of `myLangs` names one file, in the order
// of the drop-down's entries. A choice is stored ("_language_index", "_language") and the game
// starts again from the boot scene, so every scene loads the new file. StyledLangDropDown is the
// same for the drop-downs drawn with the styled text look.

#include <string>
#include <vector>

#include "platform/component.h"

namespace sg {

class Dropdown;

class LangDropDown : public Component {
    SG_COMPONENT(LangDropDown)
public:
    std::vector<std::string> myLangs;
    Dropdown* drp = nullptr;
    /// The last chosen position.
    int index = 0;

    /// Stores the chosen file and starts again from the boot scene.
    void OnLanguageChanged(int position);
    /// Loads the boot scene.
    void ApplyLanguageChanges();

    void Awake() override;
    void OnDestroy() override;
    void Describe(Describer& d) override;

private:
    Ref<Dropdown> m_listened;
};

class StyledLangDropDown : public LangDropDown {
    SG_COMPONENT(StyledLangDropDown)
};

} // namespace sg
