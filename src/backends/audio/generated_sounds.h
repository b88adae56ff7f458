#pragma once
// The game's short sounds, made in code and chosen by clip name: nothing is recorded.

#include <cstdint>
#include <string_view>
#include <vector>

namespace sg {

enum class GeneratedSound { Click, Purchase, Fail, EngineLoop, Blip, Shutter, Impact, GearShift, Whoosh, BlowOff };

/// The sound a clip name stands for: "click"/"button"/"select" -> Click, "buy"/"purchase"/"coin"/
/// "money" -> Purchase, "fail"/"error"/"wrong"/"deny" -> Fail, "engine"/"motor" -> EngineLoop,
/// "shutter"/"snap"/"flash" -> Shutter, "hit"/"crash"/"impact" -> Impact, "gear"/"shift" ->
/// GearShift, "open"/"back"/"shop" -> Whoosh, else Blip.
GeneratedSound GeneratedSoundFor(std::string_view clipName);

/// Mono samples (-1..1) at `rate` per second. The engine loop repeats without a seam: every
/// component completes whole cycles over its length.
std::vector<float> SynthesizeSound(GeneratedSound sound, int rate);

} // namespace sg
