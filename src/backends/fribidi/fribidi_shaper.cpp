#include "backends/fribidi/fribidi_shaper.h"

#include <fribidi.h>

#include <limits>
#include <vector>

namespace sg {

namespace {

constexpr FriBidiChar kReplacement = 0xFFFD;
constexpr FriBidiChar kArabicLetterMark = 0x061C;

// Mirroring turns "(" into ")" inside right-to-left runs; PRES and LIGA give the joined letter
// forms and the LAM-ALEF ligatures the stored Persian texts are made of.
constexpr FriBidiFlags kFlags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;

// FriBidi's own UTF-8 reader trusts its input and reads past a cut-off sequence, so decoding is
// done here: every ill-formed sequence (its longest valid prefix) becomes one U+FFFD.
std::vector<FriBidiChar> DecodeUtf8(std::string_view text)
{
    std::vector<FriBidiChar> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i++]);
        if (lead < 0x80) {
            out.push_back(lead);
            continue;
        }
        int more = 0;
        FriBidiChar cp = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            cp = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0; // overlong
            if (lead == 0xED) high = 0x9F; // surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            cp = lead & 0x07;
            if (lead == 0xF0) low = 0x90; // overlong
            if (lead == 0xF4) high = 0x8F; // above U+10FFFF
        } else {
            out.push_back(kReplacement);
            continue;
        }
        bool complete = true;
        for (; more > 0; --more) {
            unsigned char next = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
            if (next < low || next > high) {
                complete = false;
                break;
            }
            cp = cp << 6 | (next & 0x3F);
            ++i;
            low = 0x80;
            high = 0xBF;
        }
        out.push_back(complete ? cp : kReplacement);
    }
    return out;
}

void AppendUtf8(std::string& out, FriBidiChar cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The U+FEFF FriBidi leaves behind each LAM-ALEF ligature, ZWNJ and ZWJ, direction marks and
// embeddings have done their work once a line is shaped and reordered; a glyph renderer would
// draw them as boxes.
bool IsInvisibleControl(FriBidiChar ch)
{
    FriBidiCharType type = fribidi_get_bidi_type(ch);
    return FRIBIDI_IS_EXPLICIT_OR_BN(type) || FRIBIDI_IS_ISOLATE(type) || ch == FRIBIDI_CHAR_LRM ||
           ch == FRIBIDI_CHAR_RLM || ch == kArabicLetterMark;
}

// One line in visual order with its letters joined. `map[v]` is the reading-order index of the
// visual letter v, `levels` the embedding level of each reading-order letter (odd: right to
// left). False when FriBidi refuses the line.
struct Reordered {
    std::vector<FriBidiChar> text;
    std::vector<FriBidiStrIndex> map;
    std::vector<FriBidiLevel> levels;
    FriBidiParType direction;
};

bool Reorder(Reordered& r, FriBidiParType baseDirection)
{
    const auto length = static_cast<FriBidiStrIndex>(r.text.size());
    std::vector<FriBidiCharType> types(r.text.size());
    fribidi_get_bidi_types(r.text.data(), length, types.data());
    std::vector<FriBidiBracketType> brackets(r.text.size());
    fribidi_get_bracket_types(r.text.data(), length, types.data(), brackets.data());
    r.levels.assign(r.text.size(), 0);
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &baseDirection, r.levels.data()) == 0)
        return false;
    r.direction = baseDirection;

    // Joining and shaping work on the reading order; reordering comes last.
    std::vector<FriBidiArabicProp> joining(r.text.size());
    fribidi_get_joining_types(r.text.data(), length, joining.data());
    fribidi_join_arabic(types.data(), length, r.levels.data(), joining.data());
    fribidi_shape(kFlags, r.levels.data(), length, joining.data(), r.text.data());
    r.map.resize(r.text.size());
    for (FriBidiStrIndex i = 0; i < length; ++i) r.map[std::size_t(i)] = i;
    // Reordering rewrites the levels it is given; the reading-order ones are kept for the caret.
    std::vector<FriBidiLevel> visualLevels = r.levels;
    return fribidi_reorder_line(kFlags, types.data(), length, 0, baseDirection, visualLevels.data(), r.text.data(),
                                r.map.data()) != 0;
}

bool HasRightToLeft(const std::vector<FriBidiChar>& text)
{
    for (FriBidiChar ch : text)
        if (FRIBIDI_IS_RTL(fribidi_get_bidi_type(ch))) return true;
    return false;
}

// One line (one paragraph, no line break inside) from reading order to visual order, appended
// to out. False, with out untouched, when the line holds no right-to-left text.
bool AppendShapedLine(std::string& out, std::string_view line)
{
    if (line.size() > static_cast<std::size_t>(std::numeric_limits<FriBidiStrIndex>::max())) return false;
    Reordered r{DecodeUtf8(line), {}, {}, FRIBIDI_PAR_RTL};
    if (!HasRightToLeft(r.text)) return false;
    // Captions and messages are Persian sentences, so the line reads from the right even when
    // it opens with a Latin word or a number.
    if (!Reorder(r, FRIBIDI_PAR_RTL)) return false;
    for (FriBidiChar ch : r.text) {
        if (!IsInvisibleControl(ch)) AppendUtf8(out, ch);
    }
    return true;
}

} // namespace

std::string FribidiShaper::Shape(std::string_view readingOrder)
{
    std::string out;
    out.reserve(readingOrder.size());
    std::size_t start = 0;
    while (true) {
        std::size_t end = readingOrder.find('\n', start);
        std::string_view line = readingOrder.substr(start, end == std::string_view::npos ? end : end - start);
        // A '\r' of a "\r\n" ending stays at the end of its line instead of being reordered.
        const bool carriageReturn = !line.empty() && line.back() == '\r';
        if (carriageReturn) line.remove_suffix(1);
        // A line without right-to-left text comes back byte for byte, even ill-formed UTF-8.
        if (!AppendShapedLine(out, line)) out += line;
        if (carriageReturn) out += '\r';
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

EditLine FribidiShaper::ShapeForEditing(std::string_view line)
{
    if (line.size() > static_cast<std::size_t>(std::numeric_limits<FriBidiStrIndex>::max()) ||
        line.find('\n') != std::string_view::npos)
        return LeftToRightEditLine(line);
    Reordered r{DecodeUtf8(line), {}, {}, FRIBIDI_PAR_ON};
    // A line still without a strong letter (empty, digits) is left to right until one comes.
    if (!HasRightToLeft(r.text) || !Reorder(r, FRIBIDI_PAR_ON)) return LeftToRightEditLine(line);

    EditLine out;
    out.rightToLeft = FRIBIDI_IS_RTL(r.direction);
    const std::size_t n = r.text.size();
    // keptLeft[v]: visible letters left of visual place v; where[i]: visual place of letter i.
    std::vector<int> keptLeft(n + 1, 0);
    std::vector<std::size_t> where(n, 0);
    for (std::size_t v = 0; v < n; ++v) {
        const bool kept = !IsInvisibleControl(r.text[v]);
        if (kept) AppendUtf8(out.visual, r.text[v]);
        keptLeft[v + 1] = keptLeft[v] + (kept ? 1 : 0);
        where[std::size_t(r.map[v])] = v;
    }
    out.caret.resize(n + 1);
    // The caret follows the letter before it: on its left side in a right-to-left run, on its
    // right side otherwise; before the first letter it stands where the line begins.
    out.caret[0] = out.rightToLeft ? keptLeft[n] : 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const std::size_t v = where[i - 1];
        out.caret[i] = (r.levels[i - 1] & 1) ? keptLeft[v] : keptLeft[v + 1];
    }
    // Beside the letter after the caret: its right side in a right-to-left run, its left side
    // otherwise; after the last letter the caret stands where the line ends.
    out.caretAfter.resize(n + 1);
    out.caretAfter[n] = out.rightToLeft ? 0 : keptLeft[n];
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t v = where[i];
        out.caretAfter[i] = (r.levels[i] & 1) ? keptLeft[v + 1] : keptLeft[v];
    }
    return out;
}

} // namespace sg
