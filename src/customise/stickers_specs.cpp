/*
 * Converts a sticker to and from the keyed record that the list codec stores. Both directions must
 * use the same keys, or a field written under one is not found under the other.
 */
#include "customise/stickers_specs.h"

namespace sg {

TextRecord StickersSpecs::ToRecord() const
{
    TextRecord r;
    r.Set("_inCarSticker", _inCarSticker);
    r.Set("_inCarStickerPos", _inCarStickerPos);
    r.Set("_inCarStickerRotation", _inCarStickerRotation);
    r.Set("_inCarStickerScale", _inCarStickerScale);
    r.Set("_inCarStickerTurn", _inCarStickerTurn);
    r.Set("_stickerNum", std::int32_t(_stickerNum));
    // The bit set as a signed integer, so every mask reads back whatever writer stored it.
    r.Set("_stickerLayer", std::int32_t(_stickerLayer));
    return r;
}

StickersSpecs StickersSpecs::FromRecord(const TextRecord& r)
{
    StickersSpecs s;
    s._inCarSticker = r.GetText("_inCarSticker");
    s._inCarStickerPos = r.GetVec3("_inCarStickerPos");
    s._inCarStickerRotation = r.GetQuat("_inCarStickerRotation");
    // One is the fallback, so a record without a scale does not shrink its sticker to nothing.
    s._inCarStickerScale = r.GetVec3("_inCarStickerScale", Vec3::One());
    s._inCarStickerTurn = r.GetQuat("_inCarStickerTurn");
    s._stickerNum = r.GetInt("_stickerNum");
    // Reverses the signed cast: -1 becomes 0xFFFFFFFF again.
    s._stickerLayer = std::uint32_t(r.GetInt("_stickerLayer"));
    return s;
}

} // namespace sg
