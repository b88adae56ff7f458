#pragma once
// The system clipboard, for texts the player copies out of the game (tune codes). Pasting goes
// through the text inputs themselves, so what a player pastes reaches the game as typing.

#include <string>
#include <string_view>

namespace sg {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    /// Puts `text` on the clipboard; false when the system refused.
    virtual bool SetText(std::string_view text) = 0;
};

/// A clipboard that keeps the last text in memory (headless runs and tests).
class MemoryClipboard : public Clipboard {
public:
    bool SetText(std::string_view text) override
    {
        last = text;
        return true;
    }
    std::string last;
};

} // namespace sg
