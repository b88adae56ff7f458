/*
 * Puts language-table text into the label on the same object, with fonts taken from GameMultiLang;
 * an object without a label is left as it is.
 */
#include "settings/text_translator.h"

#include "platform/game_object.h"
#include "platform/widgets.h"
#include "settings/english_mode.h"
#include "settings/game_multi_lang.h"

namespace sg {

void TextTranslator::Change()
{
    auto* label = GetComponent<Label>();
    if (!label || !EnglishMode()) return;
    if (!_dontChange) label->SetText(GameMultiLang::GetTraduction(key));
    label->font = _isHeader ? GameMultiLang::_enFontHeader : GameMultiLang::_enFont;
}

void TextTranslator::Describe(Describer& d)
{
    SG_FIELD(d, key);
    SG_FIELD(d, _dontChange);
    SG_FIELD(d, _isHeader);
    SG_OP(d, Change);
}

void StyledTextTranslator::Start()
{
    // There is no language check here, and the font is left untouched.
    if (auto* label = GetComponent<Label>()) label->SetText(GameMultiLang::GetTraduction(key));
}

void StyledTextTranslator::Describe(Describer& d) { SG_FIELD(d, key); }

} // namespace sg
