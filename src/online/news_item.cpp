/*
 * Keeps one item's read state in the save store under `_name` and paints the background from it.
 * CheckState also advances the count held by the scene's News component, so each call counts the
 * item again; openLink writes the stored state that a later CheckState reads.
 */
#include "online/news_item.h"

#include "online/news.h"
#include "platform/engine.h"
#include "platform/kits/browser.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/services.h"
#include "platform/widgets.h"

namespace sg {

void NewsItem::ShowBackground(bool read)
{
    if (_background) _background->sprite = read ? _readBackground : _unReadBackground;
}

void NewsItem::CheckState()
{
    const bool read = Store().GetInt(_name) != 0;
    ShowBackground(read);
    News* news = FindObjectOfType<News>();
    if (!news) return;
    // Counted before the branch, so both paths show a number that includes this item: from 2, it
    // shows 3 read or unread.
    news->_notifNum += 1;
    if (!read) {
        news->Notification();
    } else if (!news->_notifNumTxt.empty() && news->_notifNumTxt[0]) {
        // A read item moves only the first label on; the badge stays as it is.
        news->_notifNumTxt[0]->SetText(std::to_string(news->_notifNum));
    }
}

void NewsItem::openLink()
{
    if (Browser* browser = Kits().browser) browser->OpenUrl(_link);
    else LogWarning("news", "no system browser to open " + _link);
    Store().SetInt(_name, 1);
    ShowBackground(Store().GetInt(_name) == 1);
}

void NewsItem::Describe(Describer& d)
{
    SG_FIELD(d, _background);
    SG_FIELD(d, _icon);
    SG_FIELD(d, _title);
    SG_FIELD(d, _content);
    SG_FIELD(d, _buttonTitle);
    SG_FIELD(d, _date);
    SG_FIELD(d, _link);
    SG_FIELD(d, _name);
    SG_OP(d, CheckState);
    SG_OP(d, openLink);
}

} // namespace sg
