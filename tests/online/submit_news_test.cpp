/*
 * Tests the news form from the typed text to the fields the service receives. The form is filled
 * and sent, Settle lets the request finish, and then the submitted fields, the log and the inputs
 * are examined. A second test stops the service before sending and finds the failure in the log
 * and the typed title still in place.
 */
#include "online/submit_news.h"

#include <gtest/gtest.h>

#include "online/hub_fixture.h"

namespace sg {
namespace {

using test::HubFixture;

TEST(SubmitNews, PostsTheSevenFieldsInOrderWithThePngIconAndLogsTheAnswer)
{
    HubFixture f;
    f.Open();
    f.Click("SubmitNewsBtn");
    auto& form = f.Find<SubmitNews>();
    // The ampersand here, the Persian text and the query in the link must all arrive unchanged.
    form._title->SetText("Drift night & more");
    form._name->SetText("Sara");
    form._description->SetText("سلام همه");
    form._link->SetText("https://news.test/drift?x=1");
    form._btnTitle->SetText("Join");
    test::LogCapture log;
    f.Click("SendBtn");
    f.Settle();

    const auto submitted = f.service.Submitted();
    ASSERT_EQ(submitted.size(), 1u);
    const devservice::Fields& fields = submitted[0];
    ASSERT_EQ(fields.size(), 7u);
    const char* const kNames[] = {"sub", "name", "title", "description", "link", "btntitle", "icon"};
    // The title is sent twice, as sub and as title.
    const char* const kValues[] = {"Drift night & more", "Sara", "Drift night & more", "سلام همه", "https://news.test/drift?x=1", "Join"};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(fields[i].first, kNames[i]);
        // kValues has six entries; the seventh field, the icon, is compared separately below.
        if (i < 6) {
            EXPECT_EQ(fields[i].second, kValues[i]) << kNames[i];
        }
    }

    // The icon is the sprite's picture as a PNG, in standard Base64.
    EXPECT_EQ(fields[6].second, form._iconString);
    const auto png = f.codec.Base64Decode(fields[6].second);
    ASSERT_TRUE(png);
    const auto picture = f.codec.DecodeImage(*png);
    ASSERT_TRUE(picture);
    const Texture& sprite = *form._icon->sprite;
    // Pixels are compared, not file bytes, so a different PNG compression still passes.
    EXPECT_EQ(*picture, (Picture{sprite.width, sprite.height, sprite.rgba}));

    EXPECT_TRUE(log.Has("[news] News received: 7 fields"));
    EXPECT_EQ(form._title->text(), "Drift night & more") << "the form is not cleared";
}

TEST(SubmitNews, AServiceThatIsDownShowsNothingToThePlayer)
{
    HubFixture f;
    f.Open();
    f.service.Stop();
    auto& form = f.Find<SubmitNews>();
    form._title->SetText("Lost");
    test::LogCapture log;
    form.Submit();
    f.Settle();
    EXPECT_TRUE(log.Has("[http] POST " + f.Url("/News/SubmitNews.php") + " failed"));
    EXPECT_EQ(form._title->text(), "Lost");
}

} // namespace
} // namespace sg
