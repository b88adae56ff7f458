#pragma once
// Persian display through FriBidi: each line is reordered, joined and turned into Arabic
// presentation forms so a plain left-to-right glyph renderer can draw it.

#include "platform/text_shaper.h"

namespace sg {

class FribidiShaper : public TextShaper {
public:
    /// Shapes each '\n'-separated line on its own; lines without right-to-left text come back as given.
    std::string Shape(std::string_view readingOrder) override;
    EditLine ShapeForEditing(std::string_view line) override;
};

} // namespace sg
