#pragma once
// The game's settings file, assets/config.json, as scene builders read it.

#include <string>
#include <string_view>

namespace sg {

class Resources;

/// A text setting of config.json; empty (and one log line) when the file or the setting is missing.
std::string ConfigText(const Resources& resources, std::string_view key);

} // namespace sg
