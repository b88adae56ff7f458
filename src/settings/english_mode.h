#pragma once
// English mode: the one process-wide flag that picks the English text of every bilingual message
// (on) or the Persian one (off). Main thread only, like everything the game does.

namespace sg {

class SaveStore;
class Device;

/// True when the game shows English.
bool EnglishMode();
/// Sets English mode for the rest of the run.
void SetEnglishMode(bool english);
/// Works English mode out at a scene start: from the device's system language until the player
/// has chosen ("Set_language" 0; any language the platform knows is English, an unknown one
/// Persian), then from "language" (1 English, 0 Persian, any other value keeps the flag).
void UpdateEnglishMode(const SaveStore& store, const Device* device);

} // namespace sg
