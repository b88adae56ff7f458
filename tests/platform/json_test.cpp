/*
 * Pins down which texts the JSON reader accepts, what values it makes of them and which place it
 * reports for a bad one. Parse gives a result that tests false on failure and otherwise leads to a
 * tree of Values, and a caller may pass a ParseError to learn the message, line and column. The
 * typed reads on a Value hand back a default instead of failing, so most checks pass a default
 * that differs from the expected answer. The table tests name the text at hand through
 * SCOPED_TRACE.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/json.h"

namespace sg::json {
namespace {

TEST(Json, ReadsANestedDocument)
{
    auto v = Parse(R"( {"cars": [{"name": "Bolt", "price": 7500, "gem": false}, {"name": "Tank", "price": -1.5e2}],
                        "url": "https://x.example/p?a=1", "none": null} )");
    ASSERT_TRUE(v);
    ASSERT_TRUE(v->IsObject());
    const Value* cars = v->Find("cars");
    ASSERT_TRUE(cars && cars->IsArray());
    ASSERT_EQ(cars->Size(), 2u);
    EXPECT_EQ(cars->Items()[0].Find("name")->AsString(), "Bolt");
    EXPECT_EQ(cars->Items()[0].Find("price")->AsInt(), 7500);
    // The default is the opposite of what the text says, so false can only come from the text.
    EXPECT_FALSE(cars->Items()[0].Find("gem")->AsBool(true));
    EXPECT_DOUBLE_EQ(cars->Items()[1].Find("price")->AsNumber(), -150.0);
    EXPECT_EQ(v->Find("url")->AsString(), "https://x.example/p?a=1");
    // A member that holds null is found and is null; a member that is absent gives no Value at
    // all.
    EXPECT_TRUE(v->Find("none")->IsNull());
    EXPECT_EQ(v->Find("missing"), nullptr);
    // Member order is the text's order.
    EXPECT_EQ(v->Members()[0].first, "cars");
    EXPECT_EQ(v->Members()[2].first, "none");
}

TEST(Json, DecodesEscapesToUtf8)
{
    struct Case { const char* text; std::string want; };
    // The surrogate pair works out as 0x10000 + 0x3D * 0x400 + 0x297 = 0x1F697, one code point of
    // four bytes; encoding each half by itself would give broken UTF-8.
    const Case cases[] = {
        {R"("a\"b\\c\/d")", "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\u0041")", "A"},
        {R"("\u00e9")", "\xC3\xA9"},                 // two bytes
        {R"("\u0633\u0644\u0627\u0645")", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"}, // Persian, two bytes each
        {R"("\u20AC")", "\xE2\x82\xAC"},             // three bytes
        {R"("\uD83D\uDE97")", "\xF0\x9F\x9A\x97"},   // a surrogate pair: four bytes
        {"\"\xD8\xB3\"", "\xD8\xB3"},                 // raw UTF-8 passes through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto v = Parse(c.text);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->AsString(), c.want);
    }
}

TEST(Json, RefusesBadTextsWithAPlace)
{
    // The place is where the reader stopped: inside a bad escape or literal, at its faulty byte.
    struct Case { const char* text; int line; int column; };
    // Lines and columns count from 1, and a text that ends too early is placed one past its last
    // character, so "tru" gives 4. An error after a line break counts from that line's start: the
    // stray 1 in the second line is at column 7.
    const Case cases[] = {
        {"", 1, 1},
        {"{\"a\": 1,}", 1, 9},
        {"[1, 2", 1, 6},
        {"{\n  \"a\" 1\n}", 2, 7},
        {"\"open", 1, 6},
        {"\"tab\there\"", 1, 5},
        {R"("\x")", 1, 3},
        {R"("\u12G4")", 1, 6},
        {R"("\uDE97")", 1, 7},
        {R"("\uD83D x")", 1, 8},
        {"01", 1, 2},
        {"-", 1, 2},
        {"1.", 1, 3},
        {"1e999", 1, 5},
        {"tru", 1, 4},
        {"{} {}", 1, 4},
        {"{'a': 1}", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Made anew for each text, so a message left by an earlier case cannot satisfy the check.
        ParseError e;
        EXPECT_FALSE(Parse(c.text, &e));
        EXPECT_FALSE(e.message.empty());
        EXPECT_EQ(e.line, c.line);
        EXPECT_EQ(e.column, c.column) << e.ToString();
    }
}

TEST(Json, RefusesNestingBeyondTheLimitWithoutCrashing)
{
    // Two hundred levels are still within the limit.
    EXPECT_TRUE(Parse(std::string(200, '[') + std::string(200, ']')));
    ParseError e;
    EXPECT_FALSE(Parse(std::string(100000, '['), &e));
    // The text is also unclosed, so the message has to show that depth stopped the reader and not
    // the missing brackets.
    EXPECT_EQ(e.message, "nested too deeply");
}

TEST(Json, TypedReadsFallBackToTheDefault)
{
    auto v = Parse(R"({"n": 2.5, "big": 3e9, "s": "7", "b": true, "whole": -4})");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Find("n")->AsInt(9), 9);      // not a whole number
    // 3e9 is a whole number but lies above 2147483647, and it is refused rather than cut down to
    // fit.
    EXPECT_EQ(v->Find("big")->AsInt(9), 9);    // outside 32 bits
    EXPECT_EQ(v->Find("whole")->AsInt(9), -4);
    EXPECT_EQ(v->Find("s")->AsInt(9), 9);      // a string is not a number
    EXPECT_EQ(v->Find("b")->AsString("d"), "d");
    EXPECT_TRUE(v->Find("b")->AsBool());
    // Asking the wrong kind of Value for items or members gives an empty list or null, not a
    // failure.
    EXPECT_TRUE(v->Find("n")->Items().empty());
    EXPECT_EQ(v->Find("s")->Find("x"), nullptr);
}

TEST(Json, RepeatedMemberKeepsItsPlaceAndTheLastValue)
{
    auto v = Parse(R"({"a": 1, "b": 2, "a": 3})");
    ASSERT_TRUE(v);
    // The second "a" takes over the first one's slot, so there are two members and not three.
    ASSERT_EQ(v->Size(), 2u);
    EXPECT_EQ(v->Members()[0].first, "a");
    EXPECT_EQ(v->Find("a")->AsInt(), 3);
}

TEST(Json, SkipsAByteOrderMark)
{
    // The brace after the last escape is not a hex digit, so the escape ends there and the three
    // mark bytes stay apart from the document.
    auto v = Parse("\xEF\xBB\xBF{\"k\": [true, null]}");
    ASSERT_TRUE(v);
    EXPECT_EQ(*v->Find("k"), Value(Array{Value(true), Value(nullptr)}));
}

} // namespace
} // namespace sg::json
