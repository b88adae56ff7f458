#include "backends/fribidi/fribidi_shaper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace sg {
namespace {

struct ShapeCase {
    const char* name;
    const char* readingOrder;
    const char* display;
};

// Code points make a failure readable: presentation forms all look alike in a terminal.
std::string CodePoints(const std::string& utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k) cp = cp << 6 | (utf8[i + k] & 0x3F);
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%sU+%04X", out.empty() ? "" : " ", static_cast<unsigned>(cp));
        out += buffer;
        i += length;
    }
    return out;
}

void ExpectShapes(const ShapeCase& c)
{
    SCOPED_TRACE(c.name);
    FribidiShaper shaper;
    EXPECT_EQ(CodePoints(shaper.Shape(c.readingOrder)), CodePoints(c.display));
}

TEST(FribidiShaper, ReproducesTheStoredPersianDisplayForms)
{
    const ShapeCase cases[] = {
        {"refused headline", "كد هدیه منقضی شده یا اشتباه است!", "!ﺖﺳﺍ ﻩﺎﺒﺘﺷﺍ ﺎﯾ ﻩﺪﺷ ﯽﻀﻘﻨﻣ ﻪﯾﺪﻫ ﺪﻛ"},
        {"refused explanation", "لطفا از صحیح بودن  كد اطمینان پیدا  كنید", "ﺪﯿﻨﻛ  ﺍﺪﯿﭘ ﻥﺎﻨﯿﻤﻃﺍ ﺪﻛ  ﻥﺩﻮﺑ ﺢﯿﺤﺻ ﺯﺍ ﺎﻔﻄﻟ"},
        {"accepted headline", "كد هدیه تایید شد!", "!ﺪﺷ ﺪﯿﯾﺎﺗ ﻪﯾﺪﻫ ﺪﻛ"},
        {"accepted explanation (ends with a blank)", "هدیه با موفقیت به حساب شما اضافه شد ", " ﺪﺷ ﻪﻓﺎﺿﺍ ﺎﻤﺷ ﺏﺎﺴﺣ ﻪﺑ ﺖﯿﻘﻓﻮﻣ ﺎﺑ ﻪﯾﺪﻫ"},
        {"near-miss caption", "لایی کشی", "ﯽﺸﮐ ﯽﯾﻻ"},
        {"speed-camera caption", "سرعت غیر مجاز", "ﺯﺎﺠﻣ ﺮﯿﻏ ﺖﻋﺮﺳ"},
    };
    for (const ShapeCase& c : cases) ExpectShapes(c);
}

TEST(FribidiShaper, MixedTextKeepsLeftToRightRunsReadable)
{
    const ShapeCase cases[] = {
        {"Latin word inside keeps its order", "ماشین BMW قرمز", "ﺰﻣﺮﻗ BMW ﻦﯿﺷﺎﻣ"},
        {"leading Latin word still reads from the right", "BMW قرمز", "ﺰﻣﺮﻗ BMW"},
        {"digits stay left to right", "سرعت 120", "120 ﺖﻋﺮﺳ"},
        {"brackets are mirrored", "(سلام)", "(ﻡﻼﺳ)"},
    };
    for (const ShapeCase& c : cases) ExpectShapes(c);
}

TEST(FribidiShaper, TextWithoutRightToLeftLettersComesBackUnchanged)
{
    const std::string cases[] = {
        "", "Overtaking", "speed limit", " + 19", "Hello, world!", "(a) [b] <c> 1/2",
        "\u06F1\u06F2\u06F0 km", "first\n\nthird\n", "bad \xFF\xC0\xAF bytes",
    };
    FribidiShaper shaper;
    for (const std::string& text : cases) EXPECT_EQ(shaper.Shape(text), text);
}

TEST(FribidiShaper, LamAlefLigatureLeavesNoFillerBehind)
{
    FribidiShaper shaper;
    EXPECT_EQ(CodePoints(shaper.Shape("\u0644\u0627")), "U+FEFB");
    // Joined to a letter before it, the ligature takes its final form.
    EXPECT_EQ(CodePoints(shaper.Shape("\u0633\u0644\u0627\u0645")), "U+FEE1 U+FEFC U+FEB3");
}

TEST(FribidiShaper, ShapesEachLineOnItsOwnKeepingLineOrder)
{
    FribidiShaper shaper;
    const std::string first = "لایی کشی", second = "سرعت غیر مجاز";
    const std::string firstShown = "ﯽﺸﮐ ﯽﯾﻻ", secondShown = "ﺯﺎﺠﻣ ﺮﯿﻏ ﺖﻋﺮﺳ";
    EXPECT_EQ(shaper.Shape(first + "\n" + second), firstShown + "\n" + secondShown);
    EXPECT_EQ(shaper.Shape(first + "\nspeed limit\n\n" + second + "\n"),
              firstShown + "\nspeed limit\n\n" + secondShown + "\n");
    EXPECT_EQ(shaper.Shape(first + "\r\n" + second), firstShown + "\r\n" + secondShown);
}

TEST(FribidiShaper, IllFormedUtf8BecomesReplacementCharacters)
{
    FribidiShaper shaper;
    // A sequence cut off at the end of the text.
    EXPECT_EQ(shaper.Shape("\u0633\u0644\u0627\u0645\xD9"), "\uFFFD" + shaper.Shape("\u0633\u0644\u0627\u0645"));
    // Stray continuation, overlong, surrogate, beyond U+10FFFF, cut-off: one U+FFFD per
    // ill-formed piece, the neutral run ending up on the left of the Persian letter.
    std::string replacements;
    for (int i = 0; i < 11; ++i) replacements += "\uFFFD";
    EXPECT_EQ(CodePoints(shaper.Shape("\u06A9\x80\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80\xE2\x82")),
              CodePoints(replacements + "\uFB8E"));
}

TEST(FribidiShaper, ZeroWidthNonJoinerBreaksTheJoinAndIsNotDrawn)
{
    FribidiShaper shaper;
    // "mi-khaham": the YEH before the non-joiner ends its word (final form, not medial), the KHAH
    // after it starts one (initial form), and the mark itself is not drawn.
    const std::string typed = "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645";
    const std::string shown = "U+FEE2 U+FEEB U+FE8D U+FEEE U+FEA7 U+FBFD U+FEE3";
    EXPECT_EQ(CodePoints(shaper.Shape(typed)), shown);
    EXPECT_EQ(CodePoints(shaper.ShapeForEditing(typed).visual), shown);
}

struct EditCase {
    // caret[i]: visible letters left of the caret placed after the first i typed letters.
    const char* name;
    const char* typed;
    bool rightToLeft;
    std::vector<int> caret;
};

TEST(FribidiShaper, EditedLineFollowsItsContentAndPlacesTheCaret)
{
    const EditCase cases[] = {
        {"empty", "", false, {0}},
        {"Latin name", "Sara", false, {0, 1, 2, 3, 4}},
        {"digits only", "120", false, {0, 1, 2, 3}},
        // Salam: three glyphs (MEEM, LAM-ALEF, SEEN from the left); the caret starts at the right
        // end and walks left; it passes the LAM-ALEF ligature, one glyph, only once its ALEF is typed.
        {"Persian word", "\u0633\u0644\u0627\u0645", true, {3, 2, 2, 1, 0}},
        // The non-joiner takes a caret place of its own and no width.
        {"non-joiner", "\u0645\u06CC\u200C\u062E", true, {3, 2, 1, 1, 0}},
        // A Latin first word makes the line left to right; the Persian word after it still
        // reads right to left, its first letter on the right.
        {"Latin then Persian", "Ali \u0633\u0645", false, {0, 1, 2, 3, 4, 5, 4}},
        // Persian first: the line is right to left and a Latin word inside keeps its order.
        {"Persian then Latin", "\u0633\u0645 BMW", true, {6, 5, 4, 3, 1, 2, 3}},
    };
    FribidiShaper shaper;
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const EditLine line = shaper.ShapeForEditing(c.typed);
        EXPECT_EQ(line.rightToLeft, c.rightToLeft);
        EXPECT_EQ(line.caret, c.caret);
        EXPECT_EQ(line.caretAfter.size(), line.caret.size());
    }
}

TEST(FribidiShaper, WhereRunsMeetTheCaretHasAPlaceOnEitherSide)
{
    FribidiShaper shaper;
    // "salam Ali" reads right to left: [Ali][ ][salam] from the left. Before the "A" the caret
    // shows right of the blank (beside the letter before it) or at the line's left end (beside
    // the "A"), so a tap on the left end reaches the place before "A".
    const EditLine line = shaper.ShapeForEditing("\u0633\u0644\u0627\u0645 Ali");
    ASSERT_TRUE(line.rightToLeft);
    ASSERT_EQ(line.caret.size(), 9u);
    EXPECT_EQ(line.caret[5], 3);
    EXPECT_EQ(line.caretAfter[5], 0);
    // Inside a run both sides agree.
    EXPECT_EQ(line.caret[2], line.caretAfter[2]);
    EXPECT_EQ(line.caret[7], line.caretAfter[7]);
}

} // namespace
} // namespace sg
