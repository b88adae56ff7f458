#include "backends/headless/recording_browser.h"

#include <gtest/gtest.h>

namespace sg {
namespace {

TEST(Browser, OnlyWebAddressesReachTheSystem)
{
    const std::pair<const char*, bool> kCases[] = {
        {"https://news.test/a?b=1#c", true},
        {"http://news.test", true},
        {"HTTPS://News.Test/", true},
        {"https://127.0.0.1:8443/x", true},
        {"", false},
        {"news.test", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"https:/news.test", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {" https://news.test", false},
        {"https://news.test/a b", false},
        {"https://news.test/\n--x", false},
    };
    RecordingBrowser browser;
    std::vector<std::string> expected;
    for (const auto& [url, opened] : kCases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(Browser::IsWebAddress(url), opened);
        browser.OpenUrl(url);
        if (opened) expected.emplace_back(url);
    }
    EXPECT_EQ(browser.Opened(), expected);
}

} // namespace
} // namespace sg
