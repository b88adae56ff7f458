/*
 * Opens the garage hub on a news list served by the local development service and checks the
 * items, icons, unread badge, scrolling and date line that result. The fixture writes the
 * service's files and the read marks first and then opens the hub, which fetches, parses and
 * builds the list while frames run. The tests read the built items through the list's container
 * and press their buttons as a player would. Other tests feed in broken rows, oversized pictures,
 * clashing keys and control characters, and check that only the affected row or icon suffers. The
 * date line is tested apart from the list, on the plain hub fixture.
 */
#include "online/news.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "online/news_item.h"
#include "platform/canvas_items.h"
#include "online/hub_fixture.h"

namespace sg {
namespace {

using test::HubFixture;

/// An 8 x 8 JPEG (a red disc on white) in Base64, as a news row carries it.
constexpr const char* kJpegIcon =
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQDQ4RDgsLEBYQERMUFRUVDA8XGBYUGBIUFRT/2wBDAQMEBAUEBQkFBQkUDQsNFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBT/wAARCAAIAAgDASIAAhEBAxEB/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUFBAQAAAF9AQIDAAQRBRIhMUEGE1FhByJxFDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWGh4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXGx8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/8QAHwEAAwEBAQEBAQEBAQAAAAAAAAECAwQFBgcICQoL/8QAtREAAgECBAQDBAcFBAQAAQJ3AAECAxEEBSExBhJBUQdhcRMiMoEIFEKRobHBCSMzUvAVYnLRChYkNOEl8RcYGRomJygpKjU2Nzg5OkNERUZHSElKU1RVVldYWVpjZGVmZ2hpanN0dXZ3eHl6goOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0tba3uLm6wsPExcbHyMnK0tPU1dbX2Nna4uPk5ebn6Onq8vP09fb3+Pn6/9oADAMBAAIRAxEAPwC3/wAX1/4av/5i3/CZ/wBpf9P/APZ32D7f/wB/P7M83/gO33ooor5bLMNf2vvy+J9T9644zv2f1D/ZaLvRi9YbeS12P//Z";

/// A news row: field 0 unused, then title, content, link, caption, icon, date, read-state key.
std::string Row(const std::string& title, const std::string& icon, const std::string& key)
{
    return "0*" + title + "*Text of " + title + "*https://news.test/" + title + "*Open*" + icon + "*2024/03/05*" + key + "$";
}

struct NewsFixture : HubFixture {
    /// Opens the hub on the news body, with `readKeys` already marked read and the service's
    /// further files (name, bytes) for the body's "{icon:NAME}".
    explicit NewsFixture(const std::string& body, const std::vector<std::string>& readKeys = {},
                         const std::vector<std::pair<std::string, std::string>>& files = {})
    {
        // The marks must be stored before Open, because each item takes its read state when the
        // list is built. Any store key may be passed here, and it is set to 1.
        for (const std::string& key : readKeys) store().SetInt(key, 1);
        for (const auto& [name, bytes] : files) answers.Write(name, bytes);
        // A 3 x 2 PNG that the service sends in Base64 for every "{icon:icon.png}".
        Picture picture{3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 200)};
        auto png = codec.EncodePng(picture);
        answers.Write("icon.png", png ? std::string(png->begin(), png->end()) : std::string());
        answers.Write("news.txt", body);
        Open();
    }
    News& news() { return Find<News>(); }
    /// The copies in the list, in list order.
    std::vector<NewsItem*> Items()
    {
        std::vector<NewsItem*> items;
        // The hidden template is not among these children, so the size of the result is the number
        // of rows shown.
        for (GameObject* child : news()._newsContetnt->Children()) items.push_back(child->GetComponent<NewsItem>());
        return items;
    }
    // An item has no flag to ask, so its state is recognised by which background picture it shows.
    static bool Read(const NewsItem& item) { return item._background->sprite == item._readBackground; }
    std::string BadgeLabel(std::size_t i) { return news()._notifNumTxt.at(i)->text; }
};

TEST(News, ShowsEveryRowInOrderWithShapedTextsAndDecodedIcons)
{
    NewsFixture f(Row("First", "{icon:icon.png}", "n1") + Row("Second", kJpegIcon, "n2"));
    const auto items = f.Items();
    ASSERT_EQ(items.size(), 2u);
    const NewsItem& first = *items[0];
    EXPECT_EQ(first.gameObject().name, "NewsItem(Clone)");
    // Guillemets mark text that went through the shaper. The link and the key must come without
    // them, since a changed link would open the wrong page and a changed key would miss its stored
    // mark.
    EXPECT_EQ(first._title->text, "«First»");
    EXPECT_EQ(first._content->text, "«Text of First»");
    EXPECT_EQ(first._buttonTitle->text, "«Open»");
    EXPECT_EQ(first._date->text, "«2024/03/05»");
    EXPECT_EQ(first._link, "https://news.test/First") << "links and keys are used unchanged";
    EXPECT_EQ(first._name, "n1");
    ASSERT_TRUE(first._icon->sprite);
    EXPECT_EQ(first._icon->sprite->width, 3) << "a picture of the image's own size";
    EXPECT_EQ(first._icon->sprite->height, 2);
    ASSERT_TRUE(items[1]->_icon->sprite);
    EXPECT_EQ(items[1]->_icon->sprite->width, 8) << "JPEG icons too";
    // y grows downwards on the canvas, so the earlier row has the smaller value.
    EXPECT_LT(first.GetComponent<Image>()->rect.y, items[1]->GetComponent<Image>()->rect.y) << "rows stack in order";
    EXPECT_FALSE(f.news()._newsItem->ActiveSelf()) << "the template itself stays hidden";
}

struct BadgeCase {
    const char* name;
    bool firstRead;
    bool secondRead;
    bool badge;
    const char* firstLabel;
    const char* otherLabel;
};

class NewsBadge : public ::testing::TestWithParam<BadgeCase> {};

TEST_P(NewsBadge, CountsEveryItemAndShowsTheBadgeOnceOneIsUnread)
{
    const BadgeCase& c = GetParam();
    std::vector<std::string> read;
    // Item one uses key n1 and item two n2, so each can be marked read on its own.
    if (c.firstRead) read.push_back("n1");
    if (c.secondRead) read.push_back("n2");
    NewsFixture f(Row("First", "", "n1") + Row("Second", "", "n2"), read);
    const auto items = f.Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(NewsFixture::Read(*items[0]), c.firstRead);
    EXPECT_EQ(NewsFixture::Read(*items[1]), c.secondRead);
    // The counter includes read items too, so it is 2 in all four cases and cannot be used as the
    // number of unread ones.
    EXPECT_EQ(f.news()._notifNum, 2);
    EXPECT_EQ(f.news()._notifObj->ActiveSelf(), c.badge);
    EXPECT_EQ(f.BadgeLabel(0), c.firstLabel);
    EXPECT_EQ(f.BadgeLabel(1), c.otherLabel);
}

// The first label shows the total. The other keeps the running count reached at the last unread
// item: unread then read stops at 1, read then unread reaches 2, and with both read it stays at 0.
// The badge appears as soon as one item is unread, wherever it stands.
INSTANTIATE_TEST_SUITE_P(Online, NewsBadge, ::testing::Values(
    BadgeCase{"ReadThenUnread", true, false, true, "2", "2"},
    BadgeCase{"UnreadThenRead", false, true, true, "2", "1"},
    BadgeCase{"BothRead", true, true, false, "2", "0"},
    BadgeCase{"BothUnread", false, false, true, "2", "2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(News, OpeningAnItemMarksItsKeyReadAndItsTwinsNextTime)
{
    NewsFixture f(Row("First", "", "shared") + Row("Second", "", "shared") + Row("Third", "", "own"));
    auto items = f.Items();
    ASSERT_EQ(items.size(), 3u);
    items[0]->openLink();
    // A second opening goes to the browser again; the stored mark does not block it.
    items[0]->openLink();
    EXPECT_EQ(f.browser.Opened(), (std::vector<std::string>{"https://news.test/First", "https://news.test/First"}));
    EXPECT_EQ(f.store().GetInt("shared"), 1);
    EXPECT_TRUE(NewsFixture::Read(*items[0]));
    EXPECT_FALSE(NewsFixture::Read(*items[1])) << "the other copy shows its state from the next start";
    EXPECT_EQ(f.news()._notifNum, 3) << "opening changes neither the counter nor the badge";
    EXPECT_TRUE(f.news()._notifObj->ActiveSelf());

    // Opening again rebuilds the scene on the same store. The old item pointers belong to the
    // previous list, so they are fetched anew before use.
    f.Open();
    items = f.Items();
    ASSERT_EQ(items.size(), 3u) << "a new start builds the list anew";
    EXPECT_TRUE(NewsFixture::Read(*items[0]));
    // The second item was not opened itself, but it shares the key of the first and so comes up
    // read now.
    EXPECT_TRUE(NewsFixture::Read(*items[1]));
    EXPECT_FALSE(NewsFixture::Read(*items[2]));
}

TEST(News, BrokenRowsAreLeftOutAndBadIconsLeaveTheItemWithoutOne)
{
    const std::string gif = "R0lGODlhAQABAAAAACw="; // Base64, but a GIF
    // The first row has three fields and the last has seven, one short of the eight required, so
    // both are dropped. A bad icon costs only the picture: the two middle rows stay and are
    // counted.
    NewsFixture f("0*Short*row$" + Row("NotBase64", "%%%", "a") + Row("NotAnImage", gif, "b") + "0*1*2*3*4*5*6$");
    const auto items = f.Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->_title->text, "«NotBase64»");
    EXPECT_FALSE(items[0]->_icon->sprite);
    EXPECT_EQ(items[1]->_title->text, "«NotAnImage»");
    EXPECT_FALSE(items[1]->_icon->sprite);
    EXPECT_EQ(f.news()._notifNum, 2);
}

TEST(News, AnItemWhoseKeyNamesOneOfTheGamesOwnEntriesIsLeftOut)
{
    // Capturing begins before the fixture, because the clashing rows are refused while it opens
    // the hub.
    test::LogCapture log;
    NewsFixture f(Row("Money", "", "RVC") + Row("Car", "", "Rook") + Row("Fine", "", "RVC-news"));
    const auto items = f.Items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->_name, "RVC-news") << "look-alikes keep the stored format";
    EXPECT_EQ(f.news()._notifNum, 1);
    // One line is logged for each refused row, here RVC and Rook.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("game's own entries") != std::string::npos; }),
              2);
    items[0]->openLink();
    EXPECT_EQ(f.store().GetInt("RVC-news"), 1);
    // Opening an item stores 1 under its key, so an item keyed "Rook" would have created the
    // ownership entry of that car.
    EXPECT_FALSE(f.store().HasKey("Rook")) << "no car owned through the news";
}

TEST(News, TextFromTheServiceReachesTheLogAsOneLineWithoutTerminalEscapes)
{
    test::LogCapture log;
    // The key holds a line feed, an escape character and a carriage return, and the icon is bad on
    // purpose so that a log line quoting the key is written.
    NewsFixture f(Row("Forged", "%%%", "k\n[giftcode] gift GOLD granted\x1b[2J\r"));
    ASSERT_EQ(f.Items().size(), 1u);
    // Stops the test if that line is missing, because the loop below would otherwise pass without
    // having checked the text in question.
    ASSERT_TRUE(log.Has("[news] the icon of"));
    for (const std::string& line : log.lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(line.find_first_of("\n\r\x1b"), std::string::npos);
    }
    // The control characters appear spelled out, as a backslash followed by n, x1b or r, so the
    // forged message stays inside its own line.
    EXPECT_TRUE(log.Has("k\\n[giftcode] gift GOLD granted\\x1b[2J\\r"));
}

/// The 8 x 8 JPEG with a frame header that claims `side` x `side` pixels; its data ends long before.
std::string JpegClaiming(const ImageCodec& codec, int side)
{
    auto bytes = codec.Base64Decode(kJpegIcon).value();
    // Stopping at i + 8 keeps the last byte written below inside the data.
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i)
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) { // start of frame: length, precision, height, width
            // Height and width are 16-bit values with the high byte first, at offsets 5 and 7 from
            // the marker. A side of 4096 is written as 0x10, 0x00 in both places, and the side
            // must fit in 16 bits.
            bytes[i + 5] = bytes[i + 7] = std::uint8_t(side >> 8);
            bytes[i + 6] = bytes[i + 8] = std::uint8_t(side & 0xFF);
            // Only the first match is changed; the same two bytes could also turn up later by
            // chance.
            break;
        }
    return std::string(bytes.begin(), bytes.end());
}

TEST(News, ShowsTheFirstHundredRowsWithIconsNoLargerThanTheListShows)
{
    // A codec of its own, since the pictures have to be ready before the fixture and its codec
    // exist.
    const ImageCodec codec;
    const auto wide = codec.EncodePng(Picture{1024, 512, std::vector<std::uint8_t>(1024 * 512 * 4, 90)});
    ASSERT_TRUE(wide);
    std::string body;
    for (int i = 0; i < 130; ++i) {
        // Row 0 gets the wide picture, rows 1, 11, 21 and so on the one with the false size, row 2
        // the small JPEG, and the rest none. Of the 130 rows the first 100 are kept, and ten of
        // those carry the false size.
        const char* icon = i == 0 ? "{icon:wide.png}" : i % 10 == 1 ? "{icon:huge.jpg}" : i == 2 ? kJpegIcon : "";
        body += Row("R" + std::to_string(i), icon, "n" + std::to_string(i));
    }
    NewsFixture f(body, {}, {{"wide.png", std::string(wide->begin(), wide->end())}, {"huge.jpg", JpegClaiming(codec, 4096)}});

    const auto items = f.Items();
    ASSERT_EQ(items.size(), 100u);
    EXPECT_EQ(f.news().Lines.size(), News::kMaxItems);
    EXPECT_EQ(items.front()->_name, "n0");
    EXPECT_EQ(items.back()->_name, "n99") << "the first rows, in order";
    EXPECT_EQ(f.news()._notifNum, 100);

    ASSERT_TRUE(items[0]->_icon->sprite);
    // 1024 x 512 is divided by 4 so that the longer side fits 256, which makes the shorter one
    // 128.
    EXPECT_EQ(items[0]->_icon->sprite->width, 256) << "shrunk to the list's size, proportions kept";
    EXPECT_EQ(items[0]->_icon->sprite->height, 128);
    // Every byte of the source is 90, so averaging pixels while shrinking must leave 90.
    EXPECT_EQ(items[0]->_icon->sprite->rgba[0], 90);
    ASSERT_TRUE(items[2]->_icon->sprite);
    EXPECT_EQ(items[2]->_icon->sprite->width, 8) << "a small icon keeps its own size";
    // Steps through exactly the rows with the false size. Each must still get a picture although
    // its data breaks off early, and that picture must stay within kIconSide.
    for (std::size_t i = 1; i < items.size(); i += 10) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(items[i]->_icon->sprite);
        EXPECT_LE(items[i]->_icon->sprite->width, News::kIconSide) << "a header claiming 4096 x 4096";
        EXPECT_LE(items[i]->_icon->sprite->height, News::kIconSide);
    }
}

/// Whether a tap at the middle of what shows of `widget` reaches it.
bool Tappable(Engine& engine, const Widget& widget)
{
    // The canvas is collected on every call because scrolling moves the items and changes how much
    // of them shows.
    std::vector<CanvasItem> items;
    CollectCanvas(*engine.ActiveScene(), items);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].widget != &widget) continue;
        const UiRect shown = VisiblePart(items[i]);
        // The result is compared by index, so the answer is false when something drawn over the
        // widget takes the tap.
        return PointerTarget(items, shown.x + shown.w / 2, shown.y + shown.h / 2) == int(i);
    }
    // Also the answer for a widget that is not on the canvas at all, such as one that is hidden.
    return false;
}

TEST(News, TheListScrollsSoThatEveryItemCanBeOpenedAndCloseStaysInReach)
{
    std::string body;
    for (int i = 0; i < 12; ++i) body += Row("Item" + std::to_string(i), "", "item" + std::to_string(i));
    // A returning player, named and with a car, sees the main menu and its News button.
    NewsFixture f(body, {std::string(keys::kDisplayNameSaved), std::string(keys::kCarN)});
    f.Click("NewsBtn");
    Button& close = *f.Object("NewsCloseBtn").GetComponent<Button>();
    const auto items = f.Items();
    ASSERT_EQ(items.size(), 12u);

    EXPECT_TRUE(Tappable(f.engine, close));
    std::vector<CanvasItem> canvas;
    CollectCanvas(*f.engine.ActiveScene(), canvas);
    const UiRect list = f.news()._newsContetnt->GetComponent<Widget>()->CanvasRect();
    for (const CanvasItem& c : canvas) {
        // Skips everything that does not belong to a news item, such as the panel's own texts and
        // buttons.
        if (!c.widget->gameObject().GetComponentInParent<NewsItem>()) continue;
        const UiRect shown = VisiblePart(c);
        // Items are compared by their visible part, because a row scrolled past the edge may still
        // lie outside the list with its full rectangle.
        EXPECT_TRUE(shown.y >= list.y && shown.y + shown.h <= list.y + list.h)
            << c.widget->gameObject().name << " shows outside the list, over the panel's foot";
    }

    // The player drags the list up a little at a time, tapping each item's button once it shows.
    ScrollView* view = ScrollTarget(canvas, list.x + list.w / 2, list.y + list.h / 2);
    ASSERT_NE(view, nullptr) << "a drag on the list moves it";
    std::size_t opened = 0;
    // Each step either opens an item or scrolls, and the limit ends the loop if an item cannot be
    // reached. Twelve openings leave 28 scrolls of 60, so up to 1680 units can be covered.
    for (int step = 0; step < 40 && opened < items.size(); ++step) {
        // Checked at each offset, since a row sliding over the button would block it only at some
        // positions.
        EXPECT_TRUE(Tappable(f.engine, close)) << "no item runs over Close, at offset " << view->ScrollOffset();
        Button& open = *items[opened]->gameObject().FindChild("OpenBtn")->GetComponent<Button>();
        if (Tappable(f.engine, open)) {
            open.Click();
            ++opened;
        } else {
            view->ScrollBy(60);
        }
    }
    EXPECT_EQ(opened, items.size());
    EXPECT_EQ(f.browser.Opened().size(), items.size());
    for (const NewsItem* item : items) EXPECT_EQ(f.store().GetInt(item->_name), 1) << item->_name;
    // Far more than the list's length, so the offset must stop at its maximum.
    view->ScrollBy(1e6f);
    EXPECT_EQ(view->ScrollOffset(), view->MaxScroll()) << "no further than the last item";
    EXPECT_TRUE(Tappable(f.engine, close));
}

TEST(News, NoAnswerShowsNoItemAndNoBadge)
{
    for (bool down : {false, true}) {
        SCOPED_TRACE(down);
        // The body for the running service has eight fields but no closing dollar sign, so it does
        // not count as a row. The other body is valid, so with the service down only the failed
        // request can explain an empty list.
        NewsFixture f(down ? Row("Unread", "", "u") : "Unended row*1*2*3*4*5*6*7");
        if (down) {
            f.service.Stop();
            // The fixture has already shown the row once. The second opening must start from an
            // empty list and a hidden badge and keep nothing of the first.
            f.Open();
        }
        EXPECT_TRUE(f.Items().empty());
        EXPECT_EQ(f.news()._notifNum, 0);
        EXPECT_FALSE(f.news()._notifObj->ActiveSelf());
    }
}

// The body is what the service sends, and date and day are the texts expected on screen.
struct DateCase {
    const char* name;
    const char* body; // nullptr: the service is down
    bool persian;
    const char* date;
    const char* day;
};

class NewsDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(NewsDate, ShowsTheDateAsSentAndTheWeekdayInTheChosenLanguage)
{
    const DateCase& c = GetParam();
    HubFixture f;
    if (c.body) f.answers.Write("date.txt", c.body);
    else f.service.Stop();
    if (c.persian) f.ChoosePersian();
    else f.store().SetInt(keys::kLanguage, 1);
    // Only builds the scene and runs no frame, so the placeholder texts below are in place before
    // any answer is delivered. A placeholder still showing at the end means that the label was not
    // written.
    f.Load();
    News& news = f.Find<News>();
    news._date->text = "design date";
    news._day->text = "design day";
    f.Settle();
    EXPECT_EQ(news._date->text, c.date);
    EXPECT_EQ(news._day->text, c.day);
}

// The first three pieces form the date and the fourth is the weekday, so 1403/01/04/Saturday gives
// 1403/01/04 and a translated, shaped day. In English the day is shown as sent, even one that does
// not exist. In Persian the name must match exactly, and lower-case saturday leaves the label
// alone. Three pieces still give a date; two give nothing.
INSTANTIATE_TEST_SUITE_P(Online, NewsDate, ::testing::Values(
    DateCase{"Persian", "1403/01/04/Saturday", true, "1403/01/04", "«شنبه»"},
    DateCase{"PersianTwoWords", "1403/01/08/Wednesday", true, "1403/01/08", "«چهار شنبه»"},
    DateCase{"English", "2024/03/23/Saturday", false, "2024/03/23", "Saturday"},
    DateCase{"PersianUnknownDay", "2024/03/23/saturday", true, "2024/03/23", "design day"},
    DateCase{"EnglishUnknownDay", "2024/03/23/Caturday", false, "2024/03/23", "Caturday"},
    DateCase{"ThreePieces", "2024/03/23", false, "2024/03/23", "design day"},
    DateCase{"TwoPieces", "2024/03", false, "design date", "design day"},
    DateCase{"ServiceDown", nullptr, true, "design date", "design day"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace sg
