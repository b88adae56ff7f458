/*
 * Lays a line out unreordered, the default for shapers that don't override editing.
 */
#include "platform/text_shaper.h"

namespace sg {

EditLine LeftToRightEditLine(std::string_view line)
{
    EditLine out{std::string(line), false, {0}, {}};
    int count = 0;
    // UTF-8 continuation bytes add no caret place: one two-byte letter gives {0, 1}.
    for (char c : line)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) out.caret.push_back(++count);
    out.caretAfter = out.caret;
    return out;
}

EditLine TextShaper::ShapeForEditing(std::string_view line) { return LeftToRightEditLine(line); }

} // namespace sg
