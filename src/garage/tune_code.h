#pragma once
// Tune codes: a short text that carries a car's tuning (workshop and after-market levels, kits),
// its stance (ride height and camber of each axle), its wheel offsets and its body paint, for
// players to pass around. Importing one applies only what the player's car already has: levels
// and kits are never bought or taken away by a code, only reported when the car lacks them.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace sg {

class InputField;
class Label;
class selectplayer;

/// What a tune code carries, in the units the kit uses.
struct Tune {
    int engine = 0, brake = 0, speed = 0; ///< workshop levels 0..7
    /// After-market levels 0..7: headers, block, port cylinder, "KitMakesh", exhaust system, "Poli".
    std::array<int, 6> parts{};
    bool turbo = false, nos = false, flame = false, penu = false, smoke = false;
    float frontTravel = 0.2f, rearTravel = 0.2f; ///< suspension travel, metres (0.05..0.8375)
    float frontCamber = 0, rearCamber = 0;       ///< degrees (-15.5..16)
    float frontSpacer = 0, rearSpacer = 0;       ///< wheel offsets, metres (-0.05..0.2675)
    Color body = {1, 1, 1, 1};                   ///< body paint, 64 steps a channel
};

/// "SG1-" and two groups of eleven letters: 88 bits of tune and a 22-bit check (27 characters).
std::string EncodeTuneCode(const Tune& tune);
/// The tune of a code (letter case, blanks and dashes do not matter; O reads as 0, I and L as 1),
/// or nothing with the reason for the player.
std::optional<Tune> DecodeTuneCode(std::string_view code, std::string& reason);
/// The tune as a code would carry it (values on the code's steps and in its ranges).
Tune Rounded(const Tune& tune);

class TuneCode : public Component {
    SG_COMPONENT(TuneCode)
public:
    /// The roster, for the car on show.
    selectplayer* CarP = nullptr;
    /// The tune code dialog and its texts.
    GameObject* TuneCodePanel = nullptr;
    Label* CodeTxt = nullptr;
    InputField* CodeInput = nullptr;
    Label* MessageTxt = nullptr;
    /// What the last applied code carried that the car lacks, one entry each.
    std::vector<std::string> skippedParts;

    /// Shows the dialog with the code of the car on show.
    void OpenTuneCode();
    void CloseTuneCode();
    /// Puts the shown code on the clipboard.
    void CopyCode();
    /// Applies the code typed or pasted into `CodeInput` to the player's car on show.
    void ApplyCode();

    /// The tune of the car on show; nothing without one.
    std::optional<Tune> CurrentTune() const;
    /// Applies `tune` to the car on show; what the car lacks goes to `skippedParts`. False without a car.
    bool Apply(const Tune& tune);

    void Describe(Describer& d) override;

private:
    void Say(const std::string& message);
};

} // namespace sg
