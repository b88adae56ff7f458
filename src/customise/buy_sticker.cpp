/*
 * Drives the sticker screen by passing its buttons and sliders on to the `Sticker` found on the
 * tagged holder, and to the `Move` of the sticker in hand. `Update` looks the holder up again,
 * lays out the list and syncs the sliders each frame. `_layerMask` is the shared choice between
 * body and glass: `ChangeLayer` sets it, and `SpawnSticker` and `OpenEditPnl` hand it over.
 * `CameraMode` brackets the visit, saving the camera's pose on entry and restoring it on exit.
 */
#include "customise/buy_sticker.h"

#include "core/text_price.h"
#include "core/wallet.h"
#include "customise/camera_garage.h"
#include "customise/move.h"
#include "customise/sticker.h"
#include "platform/engine.h"
#include "platform/kits/decal.h"
#include "platform/widgets.h"

namespace sg {
namespace {

// Null is accepted, so a panel that was not assigned is skipped.
void Show(GameObject* o, bool shown)
{
    if (o) o->SetActive(shown);
}

Sticker* CarStickers(const Component& from)
{
    GameObject* holder = from.FindWithTag("Sticker");
    return holder ? holder->GetComponent<Sticker>() : nullptr;
}

} // namespace

void BuySticker::Start() { _layerMask = _layerBody; }

void BuySticker::Update()
{
    // `_sticker` is a raw pointer, so it is refreshed each frame to follow a change of holder; the
    // button methods use what this leaves, null included.
    _sticker = CarStickers(*this);
    LayOutList();
    SyncSliders();
}

// A sticker taken again for editing, or a new one, shows its own size and turn: touching a slider
// left where the last sticker had it would make this one jump.
void BuySticker::SyncSliders()
{
    GameObject* s = _sticker ? _sticker->_loadSticker.get() : nullptr;
    if (s == m_synced.get()) return;
    // An empty hand is remembered too, so putting a sticker down and taking the same one again
    // syncs the sliders afresh.
    m_synced = s;
    if (!s) return;
    auto* decal = s->GetComponentInChildren<Decal>(true);
    // Size and turn are read from the object that carries the decal, with the sticker's root as
    // the fallback.
    const GameObject& projector = decal ? decal->gameObject() : *s;
    // Set without notifying, so that showing the value does not count as an edit.
    if (_sizeSlider) _sizeSlider->SetValueWithoutNotify(projector.localScale->x);
    float turn = projector.localRotation->EulerAngles().z;
    // Brings the angle into a range centred on zero: 350 becomes -10, while 180 stays 180.
    if (turn > 180) turn -= 360;
    if (_turnSlider) _turnSlider->SetValueWithoutNotify(turn);
}

void BuySticker::LayOutList()
{
    if (!_addedStickersPnl) return;
    // Entries stack downwards with a gap of 6: with heights of 30 they land at 44, 80 and 116.
    // Hidden or destroyed entries take no space, so the list closes up after a removal.
    float y = 44;
    for (GameObject* entry : _addedStickersPnl->Children()) {
        if (entry->IsDestroyed() || !entry->ActiveSelf() || !entry->GetComponent<Image>() || entry->name != "StickerEntry") continue;
        if (auto* w = entry->GetComponent<Widget>()) {
            w->rect.x = 10;
            w->rect.y = y;
            y += w->rect.h + 6;
        }
    }
}

void BuySticker::CameraMode(int isShop)
{
    if (isShop != 0) {
        _sticker = CarStickers(*this);
        if (camera) camera->FixedCamera();
        // The pose is saved only on the first entry. A repeated call would otherwise store an
        // anchor's pose as the home one.
        if (_camera && !m_moved) {
            m_homePosition = _camera->Position();
            m_homeRotation = _camera->Rotation();
            m_moved = true;
        }
        ChangeCameraPos(2);
    } else {
        if (_camera && m_moved) {
            _camera->SetPosition(m_homePosition);
            _camera->SetRotation(m_homeRotation);
            m_moved = false;
        }
        if (camera) camera->FreeLookCamera();
    }
}

// Does not save the home pose, so `CameraMode` with a nonzero value must come first if the camera
// is to return. An index out of range or an empty slot leaves the view alone.
void BuySticker::ChangeCameraPos(int index)
{
    if (!_camera || index < 0 || index >= int(_cameraPoses.size()) || !_cameraPoses[std::size_t(index)]) return;
    // An anchor is a view: where the camera stands and where it looks.
    _camera->SetPosition(_cameraPoses[std::size_t(index)]->Position());
    _camera->SetRotation(_cameraPoses[std::size_t(index)]->Rotation());
}

void BuySticker::OpenCat(std::string panel)
{
    // Everything is hidden before the match is shown, so a name that matches no panel leaves them
    // all closed.
    for (GameObject* p : _catPnls) Show(p, false);
    for (GameObject* p : _catPnls)
        if (p && p->name == panel) Show(p, true);
}

void BuySticker::ChangeLayer(int Bodylayer)
{
    _layerMask = Bodylayer != 0 ? _layerBody : _layerGlass;
    // The price label goes back to 0 until `RefreshData` next fills it.
    if (_priceTXT) _priceTXT->ShowPrice(0, false);
}

void BuySticker::SpawnSticker(int StickerNum)
{
    if (_sticker) _sticker->SpawnSticker(StickerNum, _layerMask);
    Show(_editStickerPnl, true);
    Show(_addStickerPnl, false);
    Show(_selectStickerPnl, false);
}

void BuySticker::Rescale(float value)
{
    GameObject* s = _sticker ? _sticker->_loadSticker.get() : nullptr;
    // With no sticker in hand, or one without `Move`, the slider has no effect.
    if (auto* move = s ? s->GetComponent<Move>() : nullptr) move->Rescale(value);
}

void BuySticker::Rotate(float value)
{
    GameObject* s = _sticker ? _sticker->_loadSticker.get() : nullptr;
    if (auto* move = s ? s->GetComponent<Move>() : nullptr) move->Rotate(value);
}

void BuySticker::AddSticker()
{
    Show(_editStickerPnl, false);
    Show(_selectStickerPnl, false);
    Show(_addStickerPnl, true);
    if (_sticker) _sticker->AddSticker();
    // The price is read 0.3 seconds after the sticker is added, not in the same call.
    Invoke("RefreshData", 0.3f);
}

void BuySticker::OpenEditPnl()
{
    if (_sticker) _sticker->_stickerMask = _layerMask;
    Show(_editStickerPnl, true);
    Show(_editstickerbtn, true);
    Show(_addStickerPnl, false);
    Show(_selectStickerPnl, false);
}

void BuySticker::CloseEdit()
{
    Show(_editStickerPnl, false);
    Show(_selectStickerPnl, false);
    Show(_editstickerbtn, false);
    Show(_addStickerPnl, true);
    if (_sticker) _sticker->CloseEdit();
}

void BuySticker::DeleteAll()
{
    if (_sticker) _sticker->DeleteAll();
}

void BuySticker::BuyStickers()
{
    if (!_sticker || !PriceTXT) return;
    // A balance equal to the price is enough: with a price of 500, 500 buys and 499 shows the
    // shortage and saves nothing.
    if (PriceTXT->Money() < _sticker->_stickerPay) {
        if (_priceTXT) {
            _priceTXT->ShowShortage();
            _priceTXT->PlaySound(0);
        }
        return;
    }
    PriceTXT->TryCharge(Currency::Money, _sticker->_stickerPay);
    _sticker->SaveAll();
    // Both labels are redrawn last, once the charge and the save have changed what they show.
    RefreshData();
    PriceTXT->RefreshData();
}

void BuySticker::RefreshData()
{
    if (_priceTXT && _sticker) _priceTXT->ShowPrice(_sticker->_stickerPay, false);
}

void BuySticker::Close()
{
    Show(_customizeBtn, true);
    Show(_stickerPnl, false);
}

void BuySticker::OpenSelect()
{
    Show(_selectStickerPnl, true);
    Show(_addStickerPnl, false);
    Show(_editStickerPnl, false);
}

void BuySticker::Describe(Describer& d)
{
    d.Computed("_layerMask", [this]() -> FieldValue { return int(_layerMask); });
    SG_FIELD(d, _stickerPnl);
    SG_FIELD(d, _addedStickersPnl);
    SG_FIELD(d, _editStickerPnl);
    SG_FIELD(d, _addStickerPnl);
    SG_FIELD(d, _selectStickerPnl);
    SG_FIELD(d, _editstickerbtn);
    SG_FIELD(d, _sizeSlider);
    SG_FIELD(d, _turnSlider);
    SG_OP(d, CameraMode);
    SG_OP(d, ChangeCameraPos);
    SG_OP(d, OpenCat);
    SG_OP(d, ChangeLayer);
    SG_OP(d, SpawnSticker);
    SG_OP(d, Rescale);
    SG_OP(d, Rotate);
    SG_OP(d, AddSticker);
    SG_OP(d, OpenEditPnl);
    SG_OP(d, CloseEdit);
    SG_OP(d, DeleteAll);
    SG_OP(d, BuyStickers);
    SG_OP(d, RefreshData);
    SG_OP(d, Close);
    SG_OP(d, OpenSelect);
}

} // namespace sg
