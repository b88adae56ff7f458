#include "backends/fribidi/fribidi_shaper.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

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

} // namespace
} // namespace sg
