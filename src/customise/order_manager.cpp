/*
 * Places a sticker's entry button in the sticker screen's list when the garage scene is active,
 * and destroys the button in any other scene. Edit and remove requests go to the Sticker component
 * on the tagged holder, identified by this object and its number.
 */
#include "customise/order_manager.h"

#include "customise/buy_sticker.h"
#include "customise/sticker.h"
#include "platform/engine.h"
#include "platform/kits/decal.h"

namespace sg {

void OrderManager::Start()
{
    if (Scenes().ActiveBuildIndex() == kGarageScene) {
        _panel = FindWithTag("StickerPanel");
        auto* screen = GetEngine().FindObjectOfType<BuySticker>(true);
        if (_stickerBtn && screen && screen->_addedStickersPnl) {
            _stickerBtn->SetParent(screen->_addedStickersPnl, false);
            // Set after the reparenting, so these values are relative to the list.
            _stickerBtn->localPosition = {};
            _stickerBtn->localRotation = {};
            _stickerBtn->localScale = {0.9f, 0.9f, 0.9f};
            _stickerBtn->SetActive(true);
        }
    } else if (GameObject* entry = _stickerBtn.get()) {
        Component::Destroy(entry);
        // Cleared so that OnDestroy does not destroy the same entry again.
        _stickerBtn = nullptr;
    }
    // Scheduled in every scene. A Move component that is still updating turns the decal back on in
    // its next Update.
    Invoke("DisableSticker", 1.0f);
}

void OrderManager::EditSticker()
{
    // The edit panel opens before the sticker is handed over; a missing screen does not stop the
    // edit itself.
    if (auto* screen = GetEngine().FindObjectOfType<BuySticker>(true)) screen->OpenEditPnl();
    if (GameObject* holder = FindWithTag("Sticker"))
        if (auto* car = holder->GetComponent<Sticker>()) car->EditSticker(&gameObject(), _stickerNum);
}

void OrderManager::RemoveSticker()
{
    if (GameObject* holder = FindWithTag("Sticker"))
        if (auto* car = holder->GetComponent<Sticker>()) car->DeleteSticker(&gameObject(), _stickerNum);
}

void OrderManager::Destroy() { Component::Destroy(&gameObject()); }

void OrderManager::OnDestroy()
{
    // The entry lives in the screen's list by now, away from the sticker.
    if (GameObject* entry = _stickerBtn.get(); entry && !entry->IsDestroyed()) Component::Destroy(entry);
}

void OrderManager::DisableSticker()
{
    if (auto* decal = gameObject().GetComponentInChildren<Decal>(true)) decal->SetEnabled(false);
}

void OrderManager::Describe(Describer& d)
{
    SG_FIELD(d, _stickerName);
    SG_FIELD(d, _stickerNum);
    SG_OP(d, EditSticker);
    SG_OP(d, RemoveSticker);
    SG_OP(d, Destroy);
    SG_OP(d, DisableSticker);
}

} // namespace sg
