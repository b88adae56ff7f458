#pragma once
// One sticker as it is stored in the car's list: the model, its place on the car, its size, its
// number and the surfaces it lies on.

#include <cstdint>
#include <string>

#include "platform/kits/list_text.h"
#include "platform/math.h"

namespace sg {

struct StickersSpecs {
    std::string _inCarSticker;
    Vec3 _inCarStickerPos;
    Quat _inCarStickerRotation;
    Vec3 _inCarStickerScale = Vec3::One();
    /// The turn the rotation slider gave the projector (relative to the sticker); lists stored
    /// before it was kept read as no turn.
    Quat _inCarStickerTurn;
    int _stickerNum = 0;
    std::uint32_t _stickerLayer = 0;

    TextRecord ToRecord() const;
    static StickersSpecs FromRecord(const TextRecord& r);
    friend bool operator==(const StickersSpecs&, const StickersSpecs&) = default;
};

} // namespace sg
