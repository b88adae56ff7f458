#pragma once
// A gallery that keeps what it is given instead of writing files.

#include <string>
#include <vector>

#include "platform/kits/gallery.h"

namespace sg {

class FakeGallery : public Gallery {
public:
    struct Saved {
        std::string album;
        std::string fileName;
        Picture picture;
    };
    /// Makes every later save fail (a full or missing gallery).
    void SetFailing(bool failing) { m_failing = failing; }
    const std::vector<Saved>& SavedPictures() const { return m_saved; }

    bool SaveImageToGallery(const Picture& picture, std::string_view album, std::string_view fileName) override
    {
        if (m_failing) return false;
        m_saved.push_back({std::string(album), std::string(fileName), picture});
        return true;
    }

private:
    std::vector<Saved> m_saved;
    bool m_failing = false;
};

} // namespace sg
