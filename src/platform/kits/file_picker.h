#pragma once
// The system file picker: the player chooses one file; the answer comes later on the main thread.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sg {

class FilePicker {
public:
    virtual ~FilePicker() = default;
    /// The full path of the picked file, or nothing when the player cancelled.
    using Result = std::function<void(std::optional<std::string> path)>;
    /// Opens the picker for one file whose content type matches `contentType` ("audio/*").
    virtual void PickFile(std::string_view contentType, Result done) = 0;
};

} // namespace sg
