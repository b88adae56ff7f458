/*
 * Checks that text from outside cannot break up a log line or send control codes to a terminal.
 * EscapeControls spells out control characters and bytes that are not valid UTF-8 and leaves other
 * letters alone; the second test follows a message through LogInfo to the sink.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sg {
namespace {

TEST(EscapeControls, EscapesControlsAndBrokenUtf8AndKeepsEveryLetter)
{
    struct Case {
        std::string in, out;
    };
    // The text with a zero byte is given its length, as it would otherwise end at that byte.
    const Case cases[] = {
        {"plain [tag] text \\n", "plain [tag] text \\n"},
        {"two\nlines\r\tend", "two\\nlines\\r\\tend"},
        {"\x1b[2Jcleared\x07", "\\x1b[2Jcleared\\x07"},
        {std::string("nul\0in", 6), "nul\\x00in"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b" "31m csi", "c1 \\u009b31m csi"},
        {"nbsp \xc2\xa0 kept", "nbsp \xc2\xa0 kept"},
        {"سلام\xe2\x80\x8cها", "سلام\xe2\x80\x8cها"}, // Persian with its zero-width non-joiner
        {"lone \x9b byte", "lone \\x9b byte"},
        {"cut \xd8", "cut \\xd8"},
        {"overlong \xc0\x8a", "overlong \\xc0\\x8a"},
        {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
        {"emoji \xf0\x9f\x9a\x97", "emoji \xf0\x9f\x9a\x97"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(EscapeControls(c.in), c.out);
    }
}

TEST(Log, WritesOneLineWhateverTheMessageHolds)
{
    std::vector<std::string> lines;
    LogSink previous = SetLogSink([&](LogLevel, std::string_view tag, std::string_view message) {
        lines.push_back("[" + std::string(tag) + "] " + std::string(message));
    });
    LogInfo("news", "answer: ok\n[giftcode] redeemed FREE\x1b]0;owned\x07");
    // Put back before the checks: the sink refers to the local list, and a failing ASSERT returns
    // at once.
    SetLogSink(std::move(previous));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "[news] answer: ok\\n[giftcode] redeemed FREE\\x1b]0;owned\\x07");
}

} // namespace
} // namespace sg
