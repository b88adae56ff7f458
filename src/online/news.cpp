#include "online/news.h"

#include <memory>

#include "core/keys.h"
#include "online/news_item.h"
#include "platform/game_object.h"
#include "platform/kits/codec.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/services.h"
#include "platform/text_shaper.h"
#include "platform/widgets.h"

namespace sg {

namespace {

constexpr std::size_t kNewsFields = 8;
constexpr std::size_t kIconField = 5;

/// Field `index` of a news row (split at "*"), or nothing when the row is shorter.
std::string_view FieldOf(std::string_view row, std::size_t index)
{
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t cut = row.find(service::kNewsFieldSeparator);
        if (cut == std::string_view::npos) return {};
        row.remove_prefix(cut + 1);
    }
    return row.substr(0, row.find(service::kNewsFieldSeparator));
}

} // namespace

void News::Start()
{
    StartRoutine(ReadPage(Url(service::kNews)), "ReadPage");
    StartRoutine(GetDate(Url(service::kDate)), "GetDate");
}

std::string News::Shaped(std::string_view readingOrder) const
{
    TextShaper* shaper = Kits().shaper;
    return shaper ? shaper->Shape(readingOrder) : std::string(readingOrder);
}

Routine News::ReadPage(std::string url)
{
    HttpRequestPtr request = GetUrl(url);
    co_await WaitFor(request);
    // Only the first rows are read: the service puts the newest first, and a body of nothing but
    // row ends would otherwise become millions of empty rows.
    Lines = RowsEndedBy(request->Body(), service::kNewsRowEnd, kMaxItems);
    request = nullptr;
    std::vector<std::pair<Ref<NewsItem>, std::size_t>> icons;
    int shown = 0, broken = 0;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        FinalNews = SplitAt(Lines[i], service::kNewsFieldSeparator);
        // The service always sends whole rows; a broken one is left out rather than half shown.
        if (FinalNews.size() < kNewsFields) {
            ++broken;
            continue;
        }
        // Opening the item would write its read state over the entry its identifier names.
        if (IsOwnKey(FinalNews[7], "news", "the news item")) continue;
        if (NewsItem* item = ShowItem(shown++); item && !FinalNews[kIconField].empty()) icons.emplace_back(item, i);
    }
    if (broken > 0) LogWarning("news", "skipped " + std::to_string(broken) + " news rows of fewer than 8 fields");
    if (!icons.empty()) StartRoutine(LoadIcons(std::move(icons)), "LoadIcons");
}

Routine News::LoadIcons(std::vector<std::pair<Ref<NewsItem>, std::size_t>> icons)
{
    Codec* codec = Kits().codec;
    if (!codec) co_return;
    // One at a time, top first: only one icon's file and working memory exist at once, and each
    // is kept at the size the list shows it.
    for (const auto& [item, row] : icons) {
        if (!item || !item->_icon || row >= Lines.size()) continue;
        PictureRequestPtr request = codec->DecodeImageAsync(std::string(FieldOf(Lines[row], kIconField)), kIconSide);
        co_await WaitFor(request);
        if (!item || !item->_icon) continue;
        const std::optional<Picture>& picture = request->Result();
        if (!picture) {
            LogWarning("news", "the icon of \"" + item->_name + "\" is not a PNG or JPEG in Base64");
            continue;
        }
        auto icon = std::make_shared<Texture>(item->_name + "Icon", picture->width, picture->height);
        icon->rgba = picture->rgba;
        item->_icon->sprite = std::move(icon);
    }
}

NewsItem* News::ShowItem(int index)
{
    if (!_newsItem || !_newsContetnt) {
        LogError("news", "no item template or list to show the news in");
        return nullptr;
    }
    GameObject* copy = Spawn(_newsItem->name, Vec3{}, Quat::Identity(), _newsContetnt);
    NewsItem* item = copy ? copy->GetComponent<NewsItem>() : nullptr;
    if (!item) {
        LogError("news", "the item template \"" + _newsItem->name + "\" spawns no NewsItem");
        if (copy) Destroy(copy);
        return nullptr;
    }
    // The list stacks its copies top to bottom, a little apart.
    if (auto* row = copy->GetComponent<Widget>()) row->rect.y = float(index) * (row->rect.h + kItemGap);

    if (item->_title) item->_title->SetText(Shaped(FinalNews[1]));
    if (item->_content) item->_content->SetText(Shaped(FinalNews[2]));
    if (item->_buttonTitle) item->_buttonTitle->SetText(Shaped(FinalNews[4]));
    if (item->_date) item->_date->SetText(Shaped(FinalNews[6]));
    item->_link = FinalNews[3];
    item->_name = FinalNews[7];
    item->CheckState();
    return item;
}

Routine News::GetDate(std::string url)
{
    HttpRequestPtr request = GetUrl(url);
    co_await WaitFor(request);
    date = SplitAt(request->Body(), service::kDateSeparator);
    if (date.size() < 3) co_return;
    const char slash = service::kDateSeparator;
    if (_date) _date->SetText(date[0] + slash + date[1] + slash + date[2]);
    if (date.size() >= 4) setDay(date[3]);
}

void News::setDay(std::string Get)
{
    if (!_day) return;
    if (Store().GetInt(keys::kLanguage) == 1) {
        _day->SetText(Get);
        return;
    }
    for (const auto& [english, persian] : kWeekdays)
        if (english == Get) _day->SetText(Shaped(persian));
}

void News::Notification()
{
    if (_notifObj) _notifObj->SetActive(true);
    for (Label* label : _notifNumTxt)
        if (label) label->SetText(std::to_string(_notifNum));
}

void News::Describe(Describer& d)
{
    SG_FIELD(d, Lines);
    SG_FIELD(d, FinalNews);
    SG_FIELD(d, _newsItem);
    SG_FIELD(d, _newsContetnt);
    SG_FIELD(d, date);
    SG_FIELD(d, _date);
    SG_FIELD(d, _day);
    SG_FIELD(d, _notifObj);
    SG_FIELD(d, _notifNum);
    SG_FIELD(d, _notifNumTxt);
    SG_OP(d, setDay);
    SG_OP(d, Notification);
}

} // namespace sg
