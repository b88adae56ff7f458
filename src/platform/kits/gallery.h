#pragma once
// The gallery kit: saves pictures into a named album of the phone's gallery.

#include <string_view>

#include "platform/kits/picture.h"

namespace sg {

class Gallery {
public:
    virtual ~Gallery() = default;
    /// Writes the picture as a PNG file named `fileName` into `album`; false when it failed.
    virtual bool SaveImageToGallery(const Picture& picture, std::string_view album, std::string_view fileName) = 0;
};

} // namespace sg
