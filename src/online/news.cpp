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

/// The icon of field 5: Base64 of a PNG or JPEG; nothing (and the item keeps no icon) otherwise.
TexturePtr DecodeIcon(const Codec* codec, std::string_view base64, const std::string& name)
{
    if (!codec) return nullptr;
    const auto bytes = codec->Base64Decode(base64);
    if (!bytes) {
        LogWarning("news", "the icon of \"" + name + "\" is not Base64");
        return nullptr;
    }
    const auto picture = codec->DecodeImage(*bytes);
    if (!picture) {
        LogWarning("news", "the icon of \"" + name + "\" is neither a PNG nor a JPEG");
        return nullptr;
    }
    auto icon = std::make_shared<Texture>(name + "Icon", picture->width, picture->height);
    icon->rgba = picture->rgba;
    return icon;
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
    Lines = RowsEndedBy(request->Body(), service::kNewsRowEnd);
    int shown = 0;
    for (const std::string& row : Lines) {
        FinalNews = SplitAt(row, service::kNewsFieldSeparator);
        if (FinalNews.size() < kNewsFields) {
            // The service always sends whole rows; a broken one is left out rather than half shown.
            LogWarning("news", "skipped a news row of " + std::to_string(FinalNews.size()) + " fields");
            continue;
        }
        // Opening the item would write its read state over the entry its identifier names.
        if (IsOwnKey(FinalNews[7], "news", "the news item")) continue;
        ShowItem(shown++);
    }
}

void News::ShowItem(int index)
{
    if (!_newsItem || !_newsContetnt) {
        LogError("news", "no item template or list to show the news in");
        return;
    }
    GameObject* copy = Spawn(_newsItem->name, Vec3{}, Quat::Identity(), _newsContetnt);
    NewsItem* item = copy ? copy->GetComponent<NewsItem>() : nullptr;
    if (!item) {
        LogError("news", "the item template \"" + _newsItem->name + "\" spawns no NewsItem");
        if (copy) Destroy(copy);
        return;
    }
    // The list stacks its copies top to bottom.
    if (auto* row = copy->GetComponent<Widget>()) row->rect.y = float(index) * row->rect.h;

    if (item->_title) item->_title->SetText(Shaped(FinalNews[1]));
    if (item->_content) item->_content->SetText(Shaped(FinalNews[2]));
    if (item->_buttonTitle) item->_buttonTitle->SetText(Shaped(FinalNews[4]));
    if (item->_date) item->_date->SetText(Shaped(FinalNews[6]));
    item->_link = FinalNews[3];
    item->_name = FinalNews[7];
    if (item->_icon)
        if (TexturePtr icon = DecodeIcon(Kits().codec, FinalNews[5], item->_name)) item->_icon->sprite = std::move(icon);
    item->CheckState();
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
