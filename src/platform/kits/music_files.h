#pragma once
// The player's own music on the device: folders listed by a name pattern, tracks decoded whole.

#include <string>
#include <string_view>
#include <vector>

#include "platform/media.h"

namespace sg {

class MusicFiles {
public:
    virtual ~MusicFiles() = default;
    /// The folder the music player lists when its scene starts.
    virtual std::string DefaultFolder() const = 0;
    /// Full paths of the files (not sub-folders) of `folder` whose names match `pattern` ("*.mp3",
    /// letter case ignored), sorted by name; empty when the folder is missing
    /// or unreadable.
    virtual std::vector<std::string> ListFiles(std::string_view folder, std::string_view pattern) const = 0;
    /// The whole sound at a "file://" address, decoded now; null when it does not decode.
    virtual AudioClipPtr LoadClip(std::string_view address) = 0;
};

} // namespace sg
