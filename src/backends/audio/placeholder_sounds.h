#pragma once
// Placeholder sounds made in code, chosen by clip name, until real recordings exist.

#include <cstdint>
#include <string_view>
#include <vector>

namespace sg {

enum class PlaceholderSound { Click, Purchase, Fail, EngineLoop, Blip };

/// The sound a clip name stands for: "click"/"button" -> Click, "buy"/"purchase"/"coin"/"money"
/// -> Purchase, "fail"/"error"/"wrong"/"deny" -> Fail, "engine"/"motor" -> EngineLoop, else Blip.
PlaceholderSound PlaceholderFor(std::string_view clipName);

/// Mono samples (-1..1) at `rate` per second. The engine loop repeats without a seam: every
/// component completes whole cycles over its length.
std::vector<float> SynthesizePlaceholder(PlaceholderSound sound, int rate);

} // namespace sg
