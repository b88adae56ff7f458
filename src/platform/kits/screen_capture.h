#pragma once
// Reading the drawn screen: the last frame as the player saw it, interface included.

#include <optional>
#include <string_view>

#include "platform/kits/picture.h"

namespace sg {

class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;
    /// The last drawn frame, opaque, rows top to bottom; nothing when none has been drawn or the
    /// frame was not announced with KeepNextFrame (a window shows frames without keeping them).
    virtual std::optional<Picture> ReadScreen() = 0;
    /// The next frame drawn is to be read: it is kept where ReadScreen finds it.
    virtual void KeepNextFrame() {}
    /// Writes the last drawn frame as a PNG file `name` in the game's private data folder,
    /// replacing an earlier one; false when it could not.
    virtual bool WriteScreen(std::string_view name) = 0;
};

} // namespace sg
