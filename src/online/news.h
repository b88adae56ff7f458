#pragma once
// The news panel: the service's items, each copied from the item template into the list, with a
// badge that counts them once an unread one is shown; and today's date and weekday as the service
// reports them.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "online/web_service.h"

namespace sg {

class Label;
class NewsItem;

class News : public WebServiceClient {
    SG_COMPONENT(News)
public:
    /// The rows of the last news body.
    std::vector<std::string> Lines;
    /// The fields of the row being shown.
    std::vector<std::string> FinalNews;
    /// The template of one item (a `NewsItem`), copied once per row; it carries the name of the
    /// prefab the copies are spawned from.
    GameObject* _newsItem = nullptr;
    /// The list that receives the copies, stacked top to bottom.
    GameObject* _newsContetnt = nullptr;
    /// The pieces of the last date body.
    std::vector<std::string> date;
    /// Today's date and weekday.
    Label* _date = nullptr;
    Label* _day = nullptr;
    /// The badge, shown once an unread item has been shown.
    GameObject* _notifObj = nullptr;
    /// The items shown so far, read or not.
    int _notifNum = 0;
    /// The labels that show `_notifNum`.
    std::vector<Label*> _notifNumTxt;

    /// Starts ReadPage with the news address and GetDate with the date address; both run at once.
    void Start() override;
    /// Shows the weekday `Get`: as received in English ("language" 1), else its shaped Persian
    /// name; a weekday not in the table leaves the Persian label as it is.
    void setDay(std::string Get);
    /// Shows the badge and `_notifNum` on every badge label.
    void Notification();
    void Describe(Describer& d) override;

    /// Persian weekday names in reading order, by their English names.
    static constexpr std::pair<std::string_view, std::string_view> kWeekdays[] = {
        {"Saturday", "شنبه"},       {"Sunday", "یکشنبه"},   {"Monday", "دوشنبه"}, {"Tuesday", "سه شنبه"},
        {"Wednesday", "چهار شنبه"}, {"Thursday", "پنج شنبه"}, {"Friday", "جمعه"},
    };

    /// The most rows read from a news body.
    static constexpr std::size_t kMaxItems = 100;
    /// The largest icon kept, in pixels a side: the list shows icons at 96 of the 1280-wide canvas,
    /// which a large screen draws at up to about 250.
    static constexpr int kIconSide = 256;
    /// Canvas pixels between two items of the list.
    static constexpr float kItemGap = 8;

private:
    /// Fetches the news rows and shows one copy of the template per row.
    Routine ReadPage(std::string url);
    /// Decodes the icons of the shown items (row index in `Lines`) in list order, away from the frame.
    Routine LoadIcons(std::vector<std::pair<Ref<NewsItem>, std::size_t>> icons);
    /// Fetches the date and shows it with its weekday.
    Routine GetDate(std::string url);
    NewsItem* ShowItem(int index);
    std::string Shaped(std::string_view readingOrder) const;
};

} // namespace sg
