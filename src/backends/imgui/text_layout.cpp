/*
 * Breaks text into lines that a left-to-right renderer can draw as they stand. LayoutLines cuts
 * the text at newlines, splits each paragraph into words, and lets ClassifyText choose how a run
 * of words is rendered. BreakForward does the greedy filling for all three orders and differs just
 * in the render callback it is given. MirrorSigns is a separate path for captions without letters
 * or digits, sharing the UTF-8 decoder.
 */
#include "backends/imgui/text_layout.h"

#include "platform/text_shaper.h"

namespace sg {
namespace {

// Decodes one UTF-8 code point at `i` and moves past it; malformed bytes read as themselves.
char32_t NextCodePoint(std::string_view s, std::size_t& i)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow: 0xD8 0xB3 has one, giving 0x18 << 6 | 0x33 =
    // U+0633. A sequence cut off by the end of the string stops there instead of reading past it.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    ++i;
    for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return cp;
}

bool IsArabicLetter(char32_t cp)
{
    // The Arabic and Persian digits and the vowel marks from U+064B lie outside these ranges, so a
    // paragraph of digits alone counts as left to right.
    return (cp >= 0x0620 && cp <= 0x064A) || (cp >= 0x066E && cp <= 0x06D3) || cp == 0x06D5 ||
           (cp >= 0x06EE && cp <= 0x06EF) || (cp >= 0x06FA && cp <= 0x06FC) || cp == 0x06FF;
}

bool IsPresentationForm(char32_t cp) { return (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF); }

// The words are views into the paragraph, so its text must outlive them. Runs of spaces collapse,
// and a tab stays inside its word.
std::vector<std::string_view> Words(std::string_view paragraph)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        while (i < paragraph.size() && paragraph[i] == ' ') ++i;
        std::size_t start = i;
        while (i < paragraph.size() && paragraph[i] != ' ') ++i;
        if (i > start) words.push_back(paragraph.substr(start, i - start));
    }
    return words;
}

std::string Join(const std::vector<std::string_view>& words, std::size_t from, std::size_t to)
{
    std::string s;
    for (std::size_t k = from; k < to; ++k) {
        if (k > from) s += ' ';
        s += words[k];
    }
    return s;
}

// Greedy breaking in the order given; `render` turns a run of words into the line as drawn.
template <class Render>
void BreakForward(const std::vector<std::string_view>& words, float width, const MeasureText& measure, Render render,
                  std::vector<std::string>& out)
{
    std::size_t start = 0;
    while (start < words.size()) {
        // The first word is taken unmeasured, so every round consumes at least one word and the
        // loop ends even when nothing fits.
        std::size_t end = start + 1;
        std::string line = render(start, end);
        while (end < words.size()) {
            // The whole candidate is rendered and measured again, since shaping can change the
            // width of letters already on the line. With 10 pixels a character and a width of 50,
            // "aa bb" measures exactly 50 and stays, while "aa bb cc" at 80 breaks before "cc".
            std::string longer = render(start, end + 1);
            if (measure(longer) > width) break;
            line = std::move(longer);
            ++end;
        }
        out.push_back(std::move(line));
        start = end;
    }
}

// Signs that read the same in either direction of a line, apart from the pairs that turn around.
bool IsSign(char32_t cp)
{
    // Spaces count as signs here, which lets "( )" through.
    if (cp < 0x80) return !(cp >= '0' && cp <= '9') && !(cp >= 'A' && cp <= 'Z') && !(cp >= 'a' && cp <= 'z');
    return cp == 0xAB || cp == 0xBB || (cp >= 0x2000 && cp <= 0x2BFF);
}

char32_t MirrorOf(char32_t cp)
{
    static constexpr char32_t kPairs[][2] = {{'(', ')'}, {'[', ']'}, {'{', '}'}, {'<', '>'}, {0xAB, 0xBB}, {0x2039, 0x203A}};
    for (const auto& pair : kPairs) {
        if (cp == pair[0]) return pair[1];
        if (cp == pair[1]) return pair[0];
    }
    return cp;
}

// Three bytes are enough for what MirrorSigns passes in, because IsSign accepts nothing above
// U+2BFF. Wider use would need a four-byte branch.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

bool MirrorSigns(std::string_view caption, std::string& out)
{
    // The whole caption is checked before anything is written, which is what keeps `out` untouched
    // on a refusal. An empty caption passes and yields an empty result.
    for (std::size_t i = 0; i < caption.size();)
        if (!IsSign(NextCodePoint(caption, i))) return false;
    // Drawn every frame: the signs are read back from the end without a buffer of their own.
    out.clear();
    // Steps back over continuation bytes to the start of each character, then decodes forward from
    // there. "->" gives the mirrored "<" first and then "-", so "<-".
    for (std::size_t end = caption.size(); end > 0;) {
        std::size_t start = end - 1;
        while (start > 0 && (static_cast<unsigned char>(caption[start]) & 0xC0) == 0x80) --start;
        std::size_t at = start;
        AppendUtf8(out, MirrorOf(NextCodePoint(caption, at)));
        end = start;
    }
    return true;
}

TextOrder ClassifyText(std::string_view paragraph)
{
    bool letters = false;
    for (std::size_t i = 0; i < paragraph.size();) {
        char32_t cp = NextCodePoint(paragraph, i);
        // A single presentation form settles the matter, even after plain Arabic letters, because
        // shaped text must not be shaped again.
        if (IsPresentationForm(cp)) return TextOrder::PersianVisual;
        if (IsArabicLetter(cp)) letters = true;
    }
    return letters ? TextOrder::PersianReading : TextOrder::LeftToRight;
}

std::vector<std::string> LayoutLines(std::string_view text, float width, const MeasureText& measure, TextShaper* shaper)
{
    std::vector<std::string> lines;
    std::size_t pos = 0;
    // The bound is inclusive so that an empty text still gives one empty line, and "a\n" gives "a"
    // followed by an empty line. After the last paragraph pos becomes size + 1, which ends the
    // loop.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::string_view paragraph = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        std::vector<std::string_view> words = Words(paragraph);
        if (words.empty()) {
            lines.emplace_back();
            continue;
        }
        switch (ClassifyText(paragraph)) {
        case TextOrder::LeftToRight:
            BreakForward(words, width, measure, [&](std::size_t a, std::size_t b) { return Join(words, a, b); }, lines);
            break;
        case TextOrder::PersianReading:
            // Joining comes before shaping, so the width is measured on the shaped line.
            BreakForward(words, width, measure, [&](std::size_t a, std::size_t b) {
                std::string run = Join(words, a, b);
                return shaper ? shaper->Shape(run) : run;
            }, lines);
            break;
        case TextOrder::PersianVisual: {
            // Reading starts at the right end: the first line takes words from the end backwards.
            std::vector<std::string_view> reversed(words.rbegin(), words.rend());
            BreakForward(reversed, width, measure, [&](std::size_t a, std::size_t b) {
                std::string s;
                // Counting down restores the stored order within the line: for stored "C B A" the
                // reversed list is A, B, C, and a first line of two words comes out as "B A".
                for (std::size_t k = b; k-- > a;) {
                    if (k + 1 < b) s += ' ';
                    s += reversed[k];
                }
                return s;
            }, lines);
            break;
        }
        }
    }
    return lines;
}

} // namespace sg
