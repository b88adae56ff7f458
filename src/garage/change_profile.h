#pragma once
// The player's profile in the hub: the display name and the avatar picture, shown wherever the hub
// shows them and edited there, including the first-start welcome panel that asks for a name.

#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/media.h"

namespace sg {

class Image;
class InputField;
class Label;
class selectplayer;

class ChangeProfile : public Component {
    SG_COMPONENT(ChangeProfile)
public:
    /// What the name labels show while no display name has been saved.
    static constexpr std::string_view kGuestName = "Guest Player";

    /// The name being edited.
    InputField* UserName = nullptr;
    /// Every place that shows the player's name.
    std::vector<Label*> Username;
    /// Every place that shows the avatar.
    std::vector<Image*> Avatar;
    /// The avatar index being shown.
    int AvatarNum = 0;
    /// Avatar pictures, in the hub's order.
    std::vector<TexturePtr> Avatars;
    /// The welcome panel, the name typed on it, and what is shown when that name is empty.
    GameObject* _welcomePnl = nullptr;
    InputField* _username = nullptr;
    GameObject* _errorUserName = nullptr;
    /// Plays the click sound.
    sg::selectplayer* selectplayer = nullptr;
    /// References no operation uses.
    GameObject* Password = nullptr;
    GameObject* Email = nullptr;
    GameObject* ResultPanel = nullptr;
    GameObject* InfoBtn = nullptr;
    GameObject* ResultPnlColored = nullptr;
    GameObject* ErrorTxt = nullptr;

    /// The next or previous avatar picture (wrapping round); nothing is stored.
    void NxtAvatar();
    void PrvAvatar();
    /// Shows and stores the avatar being shown; the hub's avatar follows.
    void ChangeAvatar();
    /// Stores the edited name as the display name and shows it everywhere.
    void ChangeUserName();
    /// The welcome panel's confirm: an empty name shows the error and stores nothing.
    void SetFirstUserName();

    /// The stored avatar, and the stored name or "Guest Player".
    void Start() override;
    void Describe(Describer& d) override;

private:
    void ShowAvatar();
    void Click();
};

} // namespace sg
