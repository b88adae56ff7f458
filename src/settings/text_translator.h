#pragma once
// Per-label translators. A TextTranslator applies English mode to its label when its scene starts:
// in English mode the text of its key from the language table (unless `_dontChange`) and the
// English font; in Persian mode the label keeps its own text and font. A StyledTextTranslator
// always sets its label to its key's translation. A language change shows when the scene loads again.

#include <string>

#include "platform/component.h"

namespace sg {

class TextTranslator : public Component {
    SG_COMPONENT(TextTranslator)
public:
    std::string key;
    /// Keep the label's text; only the font changes.
    bool _dontChange = false;
    /// Use the headline font.
    bool _isHeader = false;

    void Change();
    void Start() override { Change(); }
    void Describe(Describer& d) override;
};

class StyledTextTranslator : public Component {
    SG_COMPONENT(StyledTextTranslator)
public:
    std::string key;
    void Start() override;
    void Describe(Describer& d) override;
};

} // namespace sg
