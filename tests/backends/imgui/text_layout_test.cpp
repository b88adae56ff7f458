#include "backends/imgui/text_layout.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "platform/text_shaper.h"

namespace sg {
namespace {

// Ten pixels a code point.
float Measure(std::string_view s)
{
    float n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) n += 10;
    return n;
}

// Models what matters of shaping here: a right-to-left run comes out with its words reversed.
class WordReversingShaper : public TextShaper {
public:
    std::string Shape(std::string_view text) override
    {
        std::istringstream in{std::string(text)};
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        std::string out;
        for (auto it = words.rbegin(); it != words.rend(); ++it) out += (out.empty() ? "" : " ") + *it;
        ++calls;
        return out;
    }
    int calls = 0;
};

// Two-letter words in reading order (Arabic letters) and the same words already shaped.
const std::string kR1 = "\u0627\u0628", kR2 = "\u062A\u062B", kR3 = "\u062C\u062D", kR4 = "\u062E\u062F";
const std::string kV1 = "\uFE8D\uFE8F", kV2 = "\uFE95\uFE99", kV3 = "\uFE9D\uFEA1", kV4 = "\uFEA5\uFEA9";

TEST(TextLayout, ClassifiesByLetters)
{
    EXPECT_EQ(ClassifyText("Level 12"), TextOrder::LeftToRight);
    EXPECT_EQ(ClassifyText(kR1 + " 12"), TextOrder::PersianReading);
    EXPECT_EQ(ClassifyText("\u06F1\u06F2 \u060C"), TextOrder::LeftToRight) << "digits and a comma are not letters";
    EXPECT_EQ(ClassifyText(kR1 + " " + kV1), TextOrder::PersianVisual) << "any presentation form means shaped";
}

TEST(TextLayout, BreaksLatinFromTheLeft)
{
    auto lines = LayoutLines("one two three four", 100, Measure, nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"one two", "three four"}));
}

// Reading-order Persian is broken first and each line shaped on its own, so the first line holds
// the first words read; shaping the paragraph first would put the last words on top.
TEST(TextLayout, BreaksReadingOrderPersianBeforeShaping)
{
    WordReversingShaper shaper;
    auto lines = LayoutLines(kR1 + " " + kR2 + " " + kR3 + " " + kR4, 60, Measure, &shaper);
    EXPECT_EQ(lines, (std::vector<std::string>{kR2 + " " + kR1, kR4 + " " + kR3}));
}

// Shaped Persian is read from its right end, so breaking starts there; the lines match what
// breaking before shaping gives.
TEST(TextLayout, BreaksShapedPersianFromTheRight)
{
    auto lines = LayoutLines(kV4 + " " + kV3 + " " + kV2 + " " + kV1, 60, Measure, nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{kV2 + " " + kV1, kV4 + " " + kV3}));
}

TEST(TextLayout, KeepsParagraphsAndOverlongWords)
{
    auto lines = LayoutLines("a verylongword b\n\nend", 50, Measure, nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "verylongword", "b", "", "end"}));
}

// On a mirrored screen a caption of bare signs reads right to left; anything with a letter or a
// digit keeps its own direction.
TEST(TextLayout, MirrorsCaptionsOfBareSigns)
{
    const struct {
        const char* caption;
        bool mirrored;
        const char* drawn;
    } cases[] = {{"<", true, ">"}, {">", true, "<"}, {"<<", true, ">>"}, {"(+)", true, "(+)"}, {"-> [", true, "] <-"},
                 {"\u00AB", true, "\u00BB"}, {"\u2192", true, "\u2192"}, {"(3)", false, ""}, {"< Back", false, ""},
                 {"\u0628 >", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        std::string out;
        EXPECT_EQ(MirrorSigns(c.caption, out), c.mirrored);
        if (c.mirrored) EXPECT_EQ(out, c.drawn);
    }
}

} // namespace
} // namespace sg
