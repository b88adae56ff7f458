/*
 * Spawns, places, edits, deletes and stores the stickers of one car. Start builds the storage key,
 * and LoadAll turns the stored text into objects under _spawnedPos and entries in _stickerSpecs. A
 * new sticker goes through SpawnSticker, the delayed Find and SetLoaded, and then AddSticker,
 * which records it and moves it from _spawnPos to _spawnedPos. The number in OrderManager ties an
 * object to its entry, which is how editing and deleting find their target. Changes stay in memory
 * until SaveAll writes the list.
 */
#include "customise/sticker.h"

#include <algorithm>
#include <cmath>

#include "core/g_manager.h"
#include "core/keys.h"
#include "core/text_price.h"
#include "customise/move.h"
#include "customise/order_manager.h"
#include "platform/engine.h"
#include "platform/kits/decal.h"
#include "platform/kits/list_text.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/view.h"

namespace sg {
namespace {

// Size and slider turn are read from and written to the object that carries the Decal, which can
// be a child; position and rotation stay with the sticker itself.
GameObject* ProjectorOf(GameObject& sticker)
{
    auto* decal = sticker.GetComponentInChildren<Decal>(true);
    return decal ? &decal->gameObject() : &sticker;
}

// The components are disabled, not removed, so EditSticker can switch Move on again.
void SwitchOff(GameObject& sticker)
{
    if (auto* move = sticker.GetComponent<Move>()) move->SetEnabled(false);
    if (auto* decal = sticker.GetComponentInChildren<Decal>(true)) decal->SetEnabled(false);
}

} // namespace

void Sticker::Start()
{
    if (auto* design = FindObjectOfType<GManager>()) _stickerNames = design->_stickerNames;
    // The key is made from part, car and profile, and must be ready before LoadAll reads with it.
    // A missing object contributes an empty name.
    Car_Item_Name = keys::StickerList(CarPart ? CarPart->name : std::string(), Car_Name ? Car_Name->name : std::string(),
                                      keys::ProfileName(Store()));
    LoadAll();
}

// Text becomes records, records become _sticker, and each entry of that gets an object. Stored
// numbers are replaced by a new count: three records that all spawn get 1, 2 and 3, and i ends at
// 4 for the next sticker.
void Sticker::LoadAll()
{
    const std::string text = Store().GetString(Car_Item_Name);
    ListText* codec = Kits().listText;
    std::vector<TextRecord> records;
    if (!text.empty() && codec) {
        if (!codec->IsReadable(text)) {
            // A damaged list shows no stickers, and is kept aside, so the next purchase cannot
            // write over what the player had.
            const std::string aside = keys::StickerListDamaged(Car_Item_Name);
            LogWarning("stickers", "the sticker list of " + gameObject().Root()->name + " is damaged; kept under " + aside);
            // Written only while the aside key is empty, so the first damaged text kept is not
            // replaced by a later one.
            if (Store().GetString(aside).empty()) Store().SetString(aside, text);
        } else {
            records = codec->Decode(text);
        }
    }
    _sticker.clear();
    for (const TextRecord& r : records) _sticker.push_back(StickersSpecs::FromRecord(r));
    for (StickersSpecs& spec : _sticker) {
        ++i;
        GameObject* sticker = _spawnPos ? Spawn(spec._inCarSticker, _spawnPos) : nullptr;
        if (!sticker) continue;
        sticker->localPosition = spec._inCarStickerPos;
        sticker->localRotation = spec._inCarStickerRotation;
        ProjectorOf(*sticker)->localScale = spec._inCarStickerScale;
        ProjectorOf(*sticker)->localRotation = spec._inCarStickerTurn;
        if (auto* move = sticker->GetComponent<Move>()) {
            move->_mask = spec._stickerLayer;
            move->SetEnabled(false);
        }
        if (auto* order = sticker->GetComponent<OrderManager>()) order->_stickerNum = i;
        spec._stickerNum = i;
        sticker->SetParent(_spawnedPos);
        _stickerSpecs.push_back(spec);
    }
    i = int(_stickerSpecs.size()) + 1;
}

void Sticker::SpawnSticker(int StickerNum, std::uint32_t mask)
{
    // Kept in a member because Find and FillFrom need it after this call has returned.
    _stickerMask = mask;
    if (StickerNum < 0 || StickerNum >= int(_stickerNames.size()) || !_spawnPos) {
        LogWarning("stickers", "no sticker " + std::to_string(StickerNum));
        return;
    }
    GameObject* sticker = Spawn(_stickerNames[std::size_t(StickerNum)], _spawnPos);
    // It first lies where the middle of the view meets the car, so the player sees it at once.
    Camera* camera = MainCamera(GetEngine());
    Vec3 origin, direction;
    SurfaceHit hit;
    if (sticker && camera) {
        CanvasRay(*camera, {GetEngine().screen.width / 2, GetEngine().screen.height / 2}, origin, direction);
        // The ray reaches 100 units and meets only surfaces in the mask. On a miss the sticker
        // stays where it was spawned.
        if (RaycastSurfaces(GetEngine(), origin, direction, 100, mask, hit)) {
            sticker->SetPosition(hit.point);
            sticker->SetRotation(Move::FacingInto(hit.normal));
        }
    }
    // Find runs 0.3 after the spawn and SetLoaded 0.3 after Find, so _loadedSticker is filled
    // about 0.6 after this call.
    Invoke("Find", 0.3f);
}

// Takes the first living child of _spawnPos as the new sticker. This works because AddSticker
// moves a finished one to _spawnedPos; a destroyed object can still be among the children, hence
// the check.
void Sticker::Find()
{
    _loadedSticker = {};
    _loadSticker = nullptr;
    if (_spawnPos)
        for (GameObject* c : _spawnPos->Children())
            if (!c->IsDestroyed()) {
                _loadSticker = c;
                break;
            }
    if (GameObject* s = _loadSticker.get()) {
        if (auto* move = s->GetComponent<Move>()) {
            move->_mask = _stickerMask;
            move->SetEnabled(true);
        }
        // The number is only lent here: i moves on in AddSticker, so a sticker that is never added
        // uses none up.
        if (auto* order = s->GetComponent<OrderManager>()) order->_stickerNum = i;
    }
    Invoke("SetLoaded", 0.3f);
}

// Reads the object's present state into _loadedSticker. The number is left to the caller, and
// without an OrderManager the model name keeps its earlier value.
void Sticker::FillFrom(GameObject& sticker)
{
    if (auto* order = sticker.GetComponent<OrderManager>()) _loadedSticker._inCarSticker = order->_stickerName;
    _loadedSticker._inCarStickerPos = sticker.localPosition;
    _loadedSticker._inCarStickerRotation = sticker.localRotation;
    _loadedSticker._inCarStickerScale = ProjectorOf(sticker)->localScale;
    _loadedSticker._inCarStickerTurn = ProjectorOf(sticker)->localRotation;
    _loadedSticker._stickerLayer = _stickerMask;
}

void Sticker::SetLoaded()
{
    GameObject* s = _loadSticker.get();
    if (!s) return;
    FillFrom(*s);
    _loadedSticker._stickerNum = i;
}

void Sticker::AddSticker()
{
    GameObject* s = _loadSticker.get();
    if (!s) return;
    // Read again because the sticker may have moved since SetLoaded, and before SetParent, while
    // it is still under _spawnPos, the parent LoadAll restores places under.
    FillFrom(*s);
    _loadedSticker._stickerNum = i;
    _stickerPay += _stickerPrice;
    SwitchOff(*s);
    _stickerSpecs.push_back(_loadedSticker);
    s->SetParent(_spawnedPos);
    _loadSticker = nullptr;
    ++i;
}

void Sticker::EditSticker(GameObject* object, int num)
{
    if (!object) return;
    _loadedSticker = {};
    _loadSticker = object;
    FillFrom(*object);
    // Remembered so that CloseEdit knows which entry to replace.
    _num = num;
    if (auto* move = object->GetComponent<Move>()) {
        move->_mask = _stickerMask;
        move->SetEnabled(true);
    }
}

void Sticker::CloseEdit()
{
    // SetLoaded may have put the next free number here, so the edited sticker's own number is
    // restored before its entry is overwritten.
    _loadedSticker._stickerNum = _num;
    for (StickersSpecs& s : _stickerSpecs)
        if (s._stickerNum == _num) s = _loadedSticker;
    if (GameObject* s = _loadSticker.get()) SwitchOff(*s);
    _loadSticker = nullptr;
}

void Sticker::DeleteSticker(GameObject* object, int num)
{
    std::erase_if(_stickerSpecs, [num](const StickersSpecs& s) { return s._stickerNum == num; });
    if (_stickerPay >= _stickerPrice) _stickerPay -= _stickerPrice;
    if (object) Destroy(object);
    RefreshPrice();
    _loadedSticker = {};
    // The next number is one above the highest left: with 1, 2 and 5 remaining it is 6, and with
    // none it is 1. No remaining number is given out twice.
    int highest = 0;
    for (const StickersSpecs& s : _stickerSpecs) highest = std::max(highest, s._stickerNum);
    i = highest + 1;
}

// Clears placed stickers, the pending one and the amount due. The stored list keeps its old
// content until SaveAll.
void Sticker::DeleteAll()
{
    _stickerSpecs.clear();
    if (_spawnedPos)
        for (GameObject* c : _spawnedPos->Children()) Destroy(c);
    _stickerPay = 0;
    if (GameObject* s = _loadSticker.get()) Destroy(s);
    _loadSticker = nullptr;
    RefreshPrice();
    _loadedSticker = {};
    i = 0;
}

void Sticker::SaveAll()
{
    if (ListText* codec = Kits().listText) {
        std::vector<TextRecord> records;
        // The whole list is written anew, even when empty, so deleted stickers also leave the
        // store.
        for (const StickersSpecs& s : _stickerSpecs) records.push_back(s.ToRecord());
        Store().SetString(Car_Item_Name, codec->Encode(records));
    }
    _stickerPay = 0;
}

void Sticker::RefreshPrice()
{
    if (auto* price = FindObjectOfType<TextPrice>()) price->ShowPrice(_stickerPay, false);
}

GameObject* Sticker::StickerObject(int num) const
{
    // Placed stickers are searched before the one still being placed.
    for (GameObject* parent : {_spawnedPos, _spawnPos})
        if (parent)
            for (GameObject* c : parent->Children())
                if (auto* order = c->GetComponent<OrderManager>(); order && order->_stickerNum == num && !c->IsDestroyed()) return c;
    return nullptr;
}

void Sticker::Describe(Describer& d)
{
    SG_FIELD(d, _stickerPrice);
    SG_FIELD(d, _stickerPay);
    SG_FIELD(d, i);
    SG_FIELD(d, _num);
    SG_FIELD(d, Car_Item_Name);
    d.Computed("count", [this]() -> FieldValue { return int(_stickerSpecs.size()); });
    d.Computed("numbers", [this]() -> FieldValue {
        std::string out;
        for (const StickersSpecs& s : _stickerSpecs) out += (out.empty() ? "" : " ") + std::to_string(s._stickerNum);
        return out;
    });
    // Each sticker's turn by the slider, whole degrees (EulerAngles gives 0..360).
    d.Computed("turns", [this]() -> FieldValue {
        std::string out;
        // The remainder is needed after rounding: 359.7 degrees rounds to 360 and is shown as 0.
        for (const StickersSpecs& s : _stickerSpecs)
            out += (out.empty() ? "" : " ") + std::to_string(int(std::lround(s._inCarStickerTurn.EulerAngles().z)) % 360);
        return out;
    });
    // Scripts and the inspector name stickers by number; the layer mask passes as an integer.
    d.Op("SpawnSticker", this, &Sticker::SpawnStickerByMask);
    SG_OP(d, Find);
    SG_OP(d, SetLoaded);
    SG_OP(d, AddSticker);
    d.Op("EditSticker", this, &Sticker::EditStickerNumbered);
    SG_OP(d, CloseEdit);
    d.Op("DeleteSticker", this, &Sticker::DeleteStickerNumbered);
    SG_OP(d, DeleteAll);
    SG_OP(d, SaveAll);
}

// The cast keeps the bits, so a script passes -1 for a mask with all 32 set.
void Sticker::SpawnStickerByMask(int StickerNum, int mask) { SpawnSticker(StickerNum, std::uint32_t(mask)); }
void Sticker::EditStickerNumbered(int num) { EditSticker(StickerObject(num), num); }
// An unknown number gives a null object; deleting still removes an entry with that number, while
// editing returns at once.
void Sticker::DeleteStickerNumbered(int num) { DeleteSticker(StickerObject(num), num); }

} // namespace sg
