#pragma once
// A file picker that waits for the test or the runner to answer in the player's place.

#include <deque>
#include <string>

#include "platform/kits/file_picker.h"

namespace sg {

class FakeFilePicker : public FilePicker {
public:
    /// Pickers opened and not yet answered.
    std::size_t OpenCount() const { return m_open.size(); }
    /// Content type of the oldest open picker; empty when none is open.
    std::string OpenContentType() const { return m_open.empty() ? std::string() : m_open.front().contentType; }
    /// Answers the oldest open picker with a path, or with nothing (cancelled); false when none is open.
    bool Answer(std::optional<std::string> path);

    void PickFile(std::string_view contentType, Result done) override
    {
        m_open.push_back({std::string(contentType), std::move(done)});
    }

private:
    struct Open {
        std::string contentType;
        Result done;
    };
    std::deque<Open> m_open;
};

inline bool FakeFilePicker::Answer(std::optional<std::string> path)
{
    if (m_open.empty()) return false;
    Open open = std::move(m_open.front());
    m_open.pop_front();
    if (open.done) open.done(std::move(path));
    return true;
}

} // namespace sg
