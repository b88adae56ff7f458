#pragma once
// Persian display: Persian text in reading order in, joined Arabic presentation forms in visual
// order out, ready for a left-to-right text renderer.

#include <string>
#include <string_view>
#include <vector>

namespace sg {

/// One line of edited text as drawn: its glyphs in visual order and where a caret between two
/// letters of the reading order shows.
struct EditLine {
    std::string visual;      ///< UTF-8 in visual order, invisible marks (ZWNJ, ...) left out
    bool rightToLeft = false; ///< the line's direction, taken from its first strong letter
    /// For each caret place 0..n of the reading order (n code points), how many code points of
    /// `visual` lie left of the caret, the caret shown beside the letter before it.
    std::vector<int> caret;
    /// The same place beside the letter after it. The two differ where runs of both directions
    /// meet; a tap on either side of the boundary means that place.
    std::vector<int> caretAfter;
};

/// The line as typed, left to right: what a renderer without a bidi engine shows.
EditLine LeftToRightEditLine(std::string_view line);

class TextShaper {
public:
    virtual ~TextShaper() = default;
    /// UTF-8 in reading order in; UTF-8 presentation forms in visual (left-to-right) order out.
    /// Text without right-to-left letters comes back unchanged.
    virtual std::string Shape(std::string_view readingOrder) = 0;
    /// Lays out one line the player is typing. Unlike `Shape`, the direction follows the content,
    /// so a Latin name reads left to right and a Persian one right to left.
    virtual EditLine ShapeForEditing(std::string_view line);
};

} // namespace sg
