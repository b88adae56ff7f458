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
        {"https://news.test/%D8%A7/خبر", true},
        {"https://[::1]:8443/", true},
        {"https://news.test:65535", true},
        // User information hides the real host from a reader of the address.
        {"https://example.org@evil.example/", false},
        {"https://user:pass@news.test/", false},
        {"https://example.org%40evil.example/", false},
        {"https://example.org\\@evil.example/", false},
        {"https://news.test:99999/", false},
        {"https://news.test:/", false},
        {"https://news..test/", false},
        {"https://-news.test/", false},
        {"https://news_test/", false},
        {"https://خبر.test/", false},
        {"https://[::1%25eth0]/", false},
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
