#pragma once
// One news item of the list (on the template, so on every copy): its texts, icon, link and the
// read-state key under which its button marks it read.

#include <string>

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class Image;
class Label;

class NewsItem : public Component {
    SG_COMPONENT(NewsItem)
public:
    /// The item's background when read and when not yet read.
    TexturePtr _readBackground;
    TexturePtr _unReadBackground;
    /// The background and the icon.
    Image* _background = nullptr;
    Image* _icon = nullptr;
    Label* _title = nullptr;
    Label* _content = nullptr;
    Label* _buttonTitle = nullptr;
    Label* _date = nullptr;
    /// The web address the item's button opens.
    std::string _link;
    /// The read-state key: 1 once the item's button has been used.
    std::string _name;

    /// Shows the read state and counts the item on the scene's news panel; an unread item shows
    /// the badge.
    void CheckState();
    /// The item's button: opens the link and marks the item read.
    void openLink();
    void Describe(Describer& d) override;

private:
    void ShowBackground(bool read);
};

} // namespace sg
