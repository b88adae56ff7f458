#pragma once
// Base64, PNG and JPEG coding of news icons and screenshots.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kits/pending.h"
#include "platform/kits/picture.h"

namespace sg {

/// A picture being decoded while the frames go on; it completes in a later frame, on the main
/// thread, when the program's per-frame Poll() delivers it.
class PictureRequest : public Pending {
public:
    /// The picture once done; nothing while running and after any failure.
    virtual const std::optional<Picture>& Result() const = 0;
};
using PictureRequestPtr = std::shared_ptr<const PictureRequest>;

class Codec {
public:
    virtual ~Codec() = default;
    /// Standard Base64 (RFC 4648 alphabet, "=" padding), no line breaks.
    virtual std::string Base64Encode(const std::vector<std::uint8_t>& bytes) const = 0;
    /// The bytes of a standard Base64 text; blanks and line breaks are skipped; nothing when malformed.
    virtual std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) const = 0;
    /// The picture as a PNG file; nothing when encoding failed.
    virtual std::optional<std::vector<std::uint8_t>> EncodePng(const Picture& picture) const = 0;
    /// The picture of a PNG or JPEG file; nothing when it is neither or is damaged.
    virtual std::optional<Picture> DecodeImage(const std::vector<std::uint8_t>& file) const = 0;
    /// Starts decoding a PNG or JPEG given as standard Base64 into a picture no wider or taller
    /// than `maxSide` (shrunk with its proportions kept, never enlarged), away from the frame: a
    /// remote picture may claim any size, and what is kept is only what will be shown.
    virtual PictureRequestPtr DecodeImageAsync(std::string base64, int maxSide) = 0;
    /// Completes the decodes that have finished; the program calls it once at the start of every
    /// frame, on the main thread, and never from game code.
    virtual void Poll() = 0;
};

} // namespace sg
