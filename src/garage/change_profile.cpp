/*
 * Shows, browses and stores the player's avatar and display name. Start() fills the pictures and
 * labels from the store; the arrow steps change only AvatarNum and the pictures, and
 * ChangeAvatar() makes the choice lasting. SetFirstUserName() runs the welcome panel through the
 * same two storing steps as later edits.
 */
#include "garage/change_profile.h"

#include <string>

#include "core/keys.h"
#include "garage/ui_manager.h"
#include "garage/selectplayer.h"
#include "platform/engine.h"
#include "platform/save_store.h"
#include "platform/widgets.h"

namespace sg {

void ChangeProfile::Start()
{
    AvatarNum = Store().GetInt(keys::kProfilePic);
    ShowAvatar();
    // The saved flag decides, not the text, so a name saved as empty shows as empty and not as the
    // guest name.
    const std::string name = Store().GetInt(keys::kDisplayNameSaved) != 0 ? Store().GetString(keys::kDisplayName)
                                                                          : std::string(kGuestName);
    for (Label* label : Username)
        if (label) label->SetText(name);
}

void ChangeProfile::ShowAvatar()
{
    // An index outside the list leaves the pictures as they are.
    if (AvatarNum < 0 || AvatarNum >= int(Avatars.size())) return;
    for (Image* image : Avatar)
        if (image) image->sprite = Avatars[std::size_t(AvatarNum)];
}

void ChangeProfile::Click()
{
    if (selectplayer) selectplayer->PlayClickSound();
}

void ChangeProfile::NxtAvatar()
{
    const int count = int(Avatars.size());
    if (count == 0) return;
    // Wraps at the end: with 4 avatars, 3 goes to 0.
    AvatarNum = AvatarNum + 1 >= count ? 0 : AvatarNum + 1;
    ShowAvatar();
    Click();
}

void ChangeProfile::PrvAvatar()
{
    const int count = int(Avatars.size());
    if (count == 0) return;
    // Wraps at the start: with 4 avatars, 0 goes to 3.
    AvatarNum = AvatarNum - 1 < 0 ? count - 1 : AvatarNum - 1;
    ShowAvatar();
    Click();
}

void ChangeProfile::ChangeAvatar()
{
    ShowAvatar();
    // The hub is given no index, so the new one is stored before it is told.
    Store().SetInt(keys::kProfilePic, AvatarNum);
    if (auto* hub = FindObjectOfType<UiManager>()) hub->ChangeAvatar();
    Click();
}

void ChangeProfile::ChangeUserName()
{
    Store().SetString(keys::kDisplayName, UserName ? UserName->text() : std::string());
    Store().SetInt(keys::kDisplayNameSaved, 1);
    const std::string stored = Store().GetString(keys::kDisplayName);
    for (Label* label : Username)
        if (label) label->SetText(stored);
}

void ChangeProfile::SetFirstUserName()
{
    const std::string name = _username ? _username->text() : std::string();
    // Any non-empty name is taken as typed, blanks included.
    if (name.empty()) {
        // The panel stays open, so the player can type a name and confirm again.
        if (_errorUserName) _errorUserName->SetActive(true);
        return;
    }
    // ChangeUserName() reads this field and not the welcome panel's, so the typed name must be
    // copied over first.
    if (UserName) UserName->SetText(name);
    // Confirming the name also stores the avatar now on show.
    ChangeAvatar();
    ChangeUserName();
    if (_welcomePnl) _welcomePnl->SetActive(false);
}

void ChangeProfile::Describe(Describer& d)
{
    SG_FIELD(d, UserName);
    SG_FIELD(d, Username);
    SG_FIELD(d, Avatar);
    SG_FIELD(d, AvatarNum);
    SG_FIELD(d, _welcomePnl);
    SG_FIELD(d, _username);
    SG_FIELD(d, _errorUserName);
    SG_FIELD(d, selectplayer);
    SG_FIELD(d, Password);
    SG_FIELD(d, Email);
    SG_FIELD(d, ResultPanel);
    SG_FIELD(d, InfoBtn);
    SG_FIELD(d, ResultPnlColored);
    SG_FIELD(d, ErrorTxt);
    SG_OP(d, NxtAvatar);
    SG_OP(d, PrvAvatar);
    SG_OP(d, ChangeAvatar);
    SG_OP(d, ChangeUserName);
    SG_OP(d, SetFirstUserName);
}

} // namespace sg
