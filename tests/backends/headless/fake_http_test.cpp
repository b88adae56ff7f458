/*
 * Checks how the fake HTTP client chooses a reply and when the caller sees it. Requests start out
 * unfinished and are settled in Poll, from replies registered per address. Form posts are
 * recorded, so a test can read the exact body that was sent.
 */
#include "backends/headless/fake_http.h"

#include <gtest/gtest.h>

namespace sg {
namespace {

constexpr const char* kVersion = "https://service.test/rvl-db/version.php";

TEST(FakeHttp, RepliesArriveOnlyAtTheNextPoll)
{
    FakeHttp http;
    http.AddReply(kVersion, "12");
    auto request = http.Get(kVersion);
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Body(), "");

    http.Poll();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Body(), "12");
    EXPECT_EQ(http.RunningCount(), 0u);
}

TEST(FakeHttp, OneTimeRepliesComeFirstThenTheStandingReplyThenFailure)
{
    FakeHttp http;
    http.AddReply(kVersion, "first");
    http.SetReply(kVersion, "always");
    // Both requests to the same address are open before the poll, so they are served in the order
    // they were made: the first uses up the one-time reply and the second falls back to the
    // standing one.
    auto a = http.Get(kVersion), b = http.Get(kVersion), other = http.Get("https://service.test/Date.php");
    http.Poll();
    EXPECT_EQ(a->Body(), "first");
    EXPECT_EQ(b->Body(), "always");
    EXPECT_TRUE(other->IsDone()) << "an unanswered request fails like a dead network";
    EXPECT_EQ(other->Body(), "");
}

TEST(FakeHttp, HeldRequestsWaitForTheirReply)
{
    FakeHttp http;
    // Without this, the first poll would end the unanswered request with an empty body.
    http.SetHoldUnanswered(true);
    auto request = http.Get(kVersion);
    http.Poll();
    EXPECT_FALSE(request->IsDone());
    http.AddReply(kVersion, "13");
    http.Poll();
    EXPECT_EQ(request->Body(), "13");
}

TEST(FakeHttp, FormPostsKeepFieldOrderAndEncodeEveryValue)
{
    FakeHttp http;
    http.PostForm("https://service.test/News/SubmitNews.php",
                  {{"sub", "Big news"}, {"name", "Sara & Ali"}, {"title", "Big news"}, {"icon", "iVBO+/9="},
                   {"description", "\xd8\xb3"}, {"link", "https://a.test/?q=1"}});
    ASSERT_EQ(http.Requests().size(), 1u);
    const auto& sent = http.Requests()[0];
    EXPECT_EQ(sent.method, "POST");
    // Blanks become "+", so a real plus sign in Base64 text must be sent as %2B or it would be
    // read back as a blank. Text outside ASCII is encoded byte by byte: the two UTF-8 bytes D8 B3
    // give %D8%B3.
    EXPECT_EQ(sent.body, "sub=Big+news&name=Sara+%26+Ali&title=Big+news&icon=iVBO%2B%2F9%3D"
                         "&description=%D8%B3&link=https%3A%2F%2Fa.test%2F%3Fq%3D1");
}

} // namespace
} // namespace sg
