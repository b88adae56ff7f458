#pragma once
// The language on screen. Every caption a control draws (a label's text, a button's or a toggle's
// caption, a text input's placeholder, a drop-down's entries) is shown through one table from the
// caption as the scene builders and components wrote it to the caption in the language on screen,
// and a script reads a control as shown through the same table. The game installs the table of
// the language it shows; widgets keep the text as written, so a language switch never rewrites them.
//
// A caption with numbers in it ("1000 a level") that has no entry of its own is looked up by its
// pattern, every run of digits written "{n}" ("{n} a level"), and the numbers are put back in order.
// A caption of several lines without an entry of its own is shown line by line.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sg {

class CaptionTable {
public:
    /// Adds an entry; false (the first kept) when the key is already there.
    bool Add(std::string key, std::string value);
    void Clear();
    std::size_t Size() const { return m_entries.size(); }
    /// The entry of exactly `key`, or null.
    const std::string* Find(std::string_view key) const;
    /// `text` as shown: its entry, else its number pattern's entry with the numbers put back,
    /// else `text` itself. The reference stays valid until the table changes.
    const std::string& Shown(const std::string& text) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> m_entries;
    // Captions filled from patterns, kept so a caption shown every frame is worked out once.
    mutable std::unordered_map<std::string, std::string, Hash, std::equal_to<>> m_filled;
};

/// Installs the table every caption is shown through; null shows captions as written.
void SetShownCaptions(const CaptionTable* table);
/// `text` as it is shown on screen now.
const std::string& ShownCaption(const std::string& text);

} // namespace sg
