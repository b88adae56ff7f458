#pragma once
// Line breaking for labels in both scripts. A left-to-right renderer draws each line as given, so
// every line must already be in visual order. Persian in reading order is broken into lines first
// and each line is shaped on its own; Persian that arrives already shaped (visual order) is broken
// from its right end, where reading starts. Breaking a shaped paragraph from the left, as a
// generic wrapper does, would put the end of the sentence on the first line.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sg {

class TextShaper;

/// Width of a line of text as drawn, in pixels.
using MeasureText = std::function<float(std::string_view)>;

/// How a paragraph is stored.
enum class TextOrder {
    LeftToRight,    ///< no right-to-left letters
    PersianReading, ///< Arabic-script letters in reading order, not yet shaped
    PersianVisual,  ///< already shaped: presentation forms in visual order
};

/// Decides the order of a paragraph from its letters (presentation forms mean shaped).
TextOrder ClassifyText(std::string_view paragraph);

/// A caption made only of signs ("<", "( )", "->"), as read right to left: the signs in reverse
/// order, each of a pair ("<" and ">", brackets, guillemets) turned into its mirror. False, with
/// `out` untouched, when the caption holds a letter or a digit (its own text decides its direction).
bool MirrorSigns(std::string_view caption, std::string& out);

/// The lines of `text` (paragraphs split at '\n') that fit `width`, each in visual order. A word
/// wider than `width` gets a line of its own. Reading-order Persian is shaped with `shaper`; without
/// one it is laid out as it is.
std::vector<std::string> LayoutLines(std::string_view text, float width, const MeasureText& measure, TextShaper* shaper);

} // namespace sg
