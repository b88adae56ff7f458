#pragma once
// Tells the player, in every scene, while progress cannot be saved (full or failing storage, a save
// file locked by another program): the game plays on from memory and the store keeps retrying, so
// the notice goes by itself once a write works again.

#include "platform/component.h"

namespace sg {

class Label;

class SaveNotice : public Component {
    SG_COMPONENT(SaveNotice)
public:
    /// The notice panel; hidden while saving works.
    GameObject* Notice = nullptr;
    Label* NoticeTxt = nullptr;

    void Start() override;
    void Update() override;
    void Describe(Describer& d) override;

    static constexpr const char* kEnglish =
        "Your progress is not being saved: the storage is full or cannot be written. The game keeps trying.";
    /// Reading order; shaped when shown.
    static constexpr const char* kPersian =
        "پیشرفت شما ذخیره نمی‌شود: حافظه پر است یا نوشتن در آن ممکن نیست. بازی دوباره تلاش می‌کند.";

private:
    void Show(bool failing);
    bool m_shown = false;
};

} // namespace sg
