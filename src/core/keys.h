#pragma once
// Every save-store key of the game, spelled once. A composed key is a base word joined to its
// variable part with no separator: the profile name, a car model's item name, a car object's name
// ("<roster name>(Clone)") or a design-time name. The car-controller kit's per-vehicle suffixes live
// in platform/kits/vehicle_keys.h; VehicleEntry() below composes them.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/kits/vehicle_keys.h"
#include "platform/save_store.h"

namespace sg::keys {

/// Base word followed by its variable part, no separator.
inline std::string Join(std::string_view base, std::string_view part)
{
    std::string key;
    key.reserve(base.size() + part.size());
    key.append(base).append(part);
    return key;
}

// ---------------------------------------------------------------- global entries

inline constexpr std::string_view kPrivacy = "Privacy";               ///< int 1: consent given
inline constexpr std::string_view kMoney = "RVC";                     ///< int money balance
inline constexpr std::string_view kGem = "RVG";                       ///< int gem balance
inline constexpr std::string_view kMoneyAtBoot = "RVMS";              ///< text: money when the boot scene last started
inline constexpr std::string_view kGemAtBoot = "RVGS";                ///< text: gems when the boot scene last started
inline constexpr std::string_view kUserName = "UserName";             ///< text profile name (suffix of per-profile keys)
inline constexpr std::string_view kDisplayName = "User_Name";         ///< text: the player's display name
inline constexpr std::string_view kDisplayNameSaved = "us";           ///< int 1 once a display name was saved
inline constexpr std::string_view kProfilePic = "ProfilePic";         ///< int avatar picture index
inline constexpr std::string_view kStartLevell = "StartLevell";       ///< int one-time marker: first experience maximum stored
inline constexpr std::string_view kUp3 = "Up3";                       ///< int one-time marker: car index migrated
inline constexpr std::string_view kTSetting = "TSetting";             ///< int traffic choice
inline constexpr std::string_view kTrafficCarsNum = "TrafficCarsNum"; ///< int traffic-count slider; the world scales its traffic by it/5
inline constexpr int kFirstTrafficCarsNum = 5; ///< the traffic count of a new game: the designed traffic
inline constexpr std::string_view kDayNight = "DayNight";             ///< int time-of-day and weather preset 0..5
/// int: what the development ad network does with a rewarded advert: 0 watched, 1 fails to load,
/// 2 never loads, 3 closed before the reward. Only the development network reads it.
inline constexpr std::string_view kDevAdverts = "DevAdverts";
inline constexpr std::string_view kMusic = "Music";                   ///< int 1: all sound muted
inline constexpr std::string_view kGO = "GO";                         ///< int one-time marker: quality default stored
inline constexpr std::string_view kCO = "CO";                         ///< int one-time marker: camera and traffic defaults stored
inline constexpr std::string_view kCameraHeight = "CameraHeight";     ///< float chase-camera height
inline constexpr std::string_view kCameraDistance = "CameraDistance"; ///< float chase-camera distance
inline constexpr std::string_view kKeyHelpSeen = "KeyHelpSeen";       ///< int 1 once the driving key help was dismissed
inline constexpr std::string_view kEFL = "EFL";                       ///< int 1: visual effects off
inline constexpr std::string_view kShadows = "_shadows";              ///< int 1: shadows on
inline constexpr std::string_view kGearType = "GearType";             ///< int gear-shifting choice
inline constexpr std::string_view kControlType = "ControlType";       ///< int steering-control choice
inline constexpr std::string_view kDriveType = "DriveType";           ///< int driving-behaviour choice
inline constexpr std::string_view kGasType = "GasType";               ///< int pedal choice
inline constexpr std::string_view kLanguage = "language";             ///< int 1: English, 0: Persian
inline constexpr std::string_view kSetLanguage = "Set_language";      ///< int one-time marker: language chosen
inline constexpr std::string_view kLanguageIndex = "_language_index"; ///< int index in the language list
inline constexpr std::string_view kLanguageName = "_language";        ///< text: the chosen language's name
inline constexpr std::string_view kTel = "Tel";                       ///< int 1 once the first social page was opened
inline constexpr std::string_view kInsta = "Insta";                   ///< int 1 once the second social page was opened
inline constexpr std::string_view kTapsell = "Tapsell";               ///< int advertising switch from the web service (never read)
inline constexpr std::string_view kInterstitialAdUnit = "InterstitialAdUnit"; ///< text (never read)
inline constexpr std::string_view kRewardAdUnit = "RewardAdUnit";     ///< text (never read)
inline constexpr std::string_view kInterstitialAd = "InterstitialAd"; ///< int set to 1 on every hub scene load (never read)
inline constexpr std::string_view kDriveReceipt = "DriveReceipt";   ///< text: what the drives since the garage last showed a receipt paid and cost
inline constexpr std::string_view kDriftGhost = "DriftGhost";       ///< text, + drift mission number: the best run there (points and poses)
/// The best drift run of one drift mission.
inline std::string DriftGhost(int mission) { return std::string(kDriftGhost) + std::to_string(mission); }
inline constexpr std::string_view kPickupsNextAt = "PickupsNextAt"; ///< int: device minute (since 2000) from which the world spawns pickups again
// The graphics-quality key is a design-time text (the settings component's `QualitySetting`).

/// Every global key above; a new global key is added here too, so no received text can take it.
inline constexpr std::string_view kGlobalKeys[] = {
    kPrivacy, kMoney, kGem, kMoneyAtBoot, kGemAtBoot, kUserName, kDisplayName, kDisplayNameSaved, kProfilePic,
    kStartLevell, kUp3, kTSetting, kTrafficCarsNum, kDayNight, kMusic, kGO, kCO, kCameraHeight, kCameraDistance,
    kEFL, kShadows, kGearType, kControlType, kDriveType, kGasType, kLanguage, kSetLanguage, kLanguageIndex,
    kLanguageName, kTel, kInsta, kTapsell, kInterstitialAdUnit, kRewardAdUnit, kInterstitialAd, kDevAdverts,
    kKeyHelpSeen, kDriveReceipt, kPickupsNextAt, kDriftGhost,
};

/// int 1 once that gift code was redeemed: the received code is the whole key.
inline std::string GiftCode(std::string_view code) { return std::string(code); }
/// int 1 once that news item's link was opened: the item's identifier is the whole key.
inline std::string NewsItem(std::string_view id) { return std::string(id); }

// ---------------------------------------------------------------- per profile (base word + profile name)

/// The profile name: the text under "UserName", empty when absent.
inline std::string ProfileName(const SaveStore& store) { return store.GetString(kUserName); }

inline constexpr std::string_view kFirstStart0 = "FirstStart0"; ///< int one-time marker: starting balance granted
inline constexpr std::string_view kLevel = "Level";             ///< int player level
inline constexpr std::string_view kLevelXp = "LevelXp";         ///< int experience towards the next level
inline constexpr std::string_view kLevelMaxXp = "LevelMaxXp";   ///< int experience needed for the next level
inline constexpr std::string_view kCarN = "CarN";               ///< int roster index of the selected car; 0: none
inline constexpr std::string_view kTotalScores = "TotalScores"; ///< int whole part of the lifetime drift total
inline constexpr std::string_view kDriftHeat = "DriftHeat";     ///< text: drift money earned per cell of the city, all drives
/// Every per-profile base word above.
inline constexpr std::string_view kProfileWords[] = {kFirstStart0, kLevel, kLevelXp, kLevelMaxXp, kCarN, kTotalScores, kDriftHeat};

inline std::string FirstStart0(std::string_view profile) { return Join(kFirstStart0, profile); }
inline std::string Level(std::string_view profile) { return Join(kLevel, profile); }
inline std::string LevelXp(std::string_view profile) { return Join(kLevelXp, profile); }
inline std::string LevelMaxXp(std::string_view profile) { return Join(kLevelMaxXp, profile); }
inline std::string CarN(std::string_view profile) { return Join(kCarN, profile); }
inline std::string TotalScores(std::string_view profile) { return Join(kTotalScores, profile); }

inline std::string FirstStart0(const SaveStore& store) { return FirstStart0(ProfileName(store)); }
inline std::string Level(const SaveStore& store) { return Level(ProfileName(store)); }
inline std::string LevelXp(const SaveStore& store) { return LevelXp(ProfileName(store)); }
inline std::string LevelMaxXp(const SaveStore& store) { return LevelMaxXp(ProfileName(store)); }
inline std::string CarN(const SaveStore& store) { return CarN(ProfileName(store)); }
inline std::string TotalScores(const SaveStore& store) { return TotalScores(ProfileName(store)); }

/// The fixed type text that follows a car object's name in the catalogue-ownership key.
inline constexpr std::string_view kCarObjectTypeSuffix = " (GameObject)";
/// The car object text: the car object's name followed by its type text.
inline std::string CarObjectText(std::string_view carObjectName) { return Join(carObjectName, kCarObjectTypeSuffix); }

/// int selected variant of a mount slot: `CarPart` name + `Car_Name` name + first mount point name + profile.
inline std::string CatalogueSelection(std::string_view carPart, std::string_view carName, std::string_view firstMount,
                                      std::string_view profile)
{
    return Join(Join(Join(carPart, carName), firstMount), profile);
}
/// int 1: the part variant is owned: car object text + variant object name + profile.
inline std::string CatalogueOwnership(std::string_view carObjectName, std::string_view variantObjectName,
                                      std::string_view profile)
{
    return Join(Join(CarObjectText(carObjectName), variantObjectName), profile);
}
/// text: a car's sticker list: `CarPart` name + `Car_Name` name + profile.
inline std::string StickerList(std::string_view carPart, std::string_view carName, std::string_view profile)
{
    return Join(Join(carPart, carName), profile);
}
/// text: a sticker list that could not be read, kept aside: the list's key + "Damaged".
inline constexpr std::string_view kDamaged = "Damaged";
inline std::string StickerListDamaged(std::string_view listKey) { return Join(listKey, kDamaged); }
/// int selected variant at a position slot (not per profile): `CarPart` name + `Car_Name` name + position name.
inline std::string CataloguePosition(std::string_view carPart, std::string_view carName, std::string_view position)
{
    return Join(Join(carPart, carName), position);
}

// ---------------------------------------------------------------- per car model (base word + car item name)

inline constexpr std::string_view kEngine = "Engine";               ///< int engine upgrade level
inline constexpr std::string_view kBrake = "Brake";                 ///< int brake upgrade level
inline constexpr std::string_view kSpeed = "Speed";                 ///< int top-speed upgrade level
inline constexpr std::string_view kHeaders = "Headers";             ///< int after-market headers level
inline constexpr std::string_view kBlock = "Block";                 ///< int after-market engine block level
inline constexpr std::string_view kPortC = "PortC";                 ///< int after-market port cylinder level
inline constexpr std::string_view kKitMakesh = "KitMakesh";         ///< int after-market "KitMakesh" level
inline constexpr std::string_view kExhaustSystem = "ExhaustSystem"; ///< int after-market exhaust system level
inline constexpr std::string_view kPoli = "Poli";                   ///< int after-market "Poli" level
inline constexpr std::string_view kSmoke = "Smoke";                 ///< int 1: smoke kit installed
inline constexpr std::string_view kPenu = "Penu";                   ///< int 1: pneumatic kit installed
/// Every per-car-model base word above.
inline constexpr std::string_view kCarModelWords[] = {kEngine, kBrake, kSpeed, kHeaders, kBlock, kPortC,
                                                      kKitMakesh, kExhaustSystem, kPoli, kSmoke, kPenu};

/// int 1: the car model is owned; the car item name is the whole key.
inline std::string CarOwned(std::string_view itemName) { return std::string(itemName); }
inline std::string EngineLevel(std::string_view itemName) { return Join(kEngine, itemName); }
inline std::string BrakeLevel(std::string_view itemName) { return Join(kBrake, itemName); }
inline std::string SpeedLevel(std::string_view itemName) { return Join(kSpeed, itemName); }
inline std::string HeadersLevel(std::string_view itemName) { return Join(kHeaders, itemName); }
inline std::string BlockLevel(std::string_view itemName) { return Join(kBlock, itemName); }
inline std::string PortCLevel(std::string_view itemName) { return Join(kPortC, itemName); }
inline std::string KitMakeshLevel(std::string_view itemName) { return Join(kKitMakesh, itemName); }
inline std::string ExhaustSystemLevel(std::string_view itemName) { return Join(kExhaustSystem, itemName); }
inline std::string PoliLevel(std::string_view itemName) { return Join(kPoli, itemName); }
inline std::string SmokeKit(std::string_view itemName) { return Join(kSmoke, itemName); }
inline std::string PenuKit(std::string_view itemName) { return Join(kPenu, itemName); }

// ---------------------------------------------------------------- per car object (car object name + suffix)

/// A car-controller kit entry of one vehicle: car object name + a suffix of vehicle_keys.
inline std::string VehicleEntry(std::string_view carObjectName, std::string_view suffix)
{
    return vehicle_keys::Key(carObjectName, suffix);
}

// ---------------------------------------------------------------- appearance

inline constexpr std::string_view kDirtLvl = "DirtLvl";                         ///< float dirt level (+ car object name)
inline constexpr std::string_view kCarPlate = "CarPlate";                       ///< text plate text (+ car object name)
inline constexpr std::string_view kSecondPaint = "SecondPaint";                 ///< float, after a paint-slot colour key
inline constexpr std::string_view kHasFresnel = "HasFresnel";                   ///< int, after a paint-slot material name
inline constexpr std::string_view kMatcapTexture = "MatcapTexture";             ///< int, after a paint-slot material name
inline constexpr std::string_view kReflectionIntensity = "ReflectionIntensity"; ///< float, after a paint-slot material name
inline constexpr std::string_view kCuttOff = "CuttOff";                         ///< float, after a paint-slot material name

/// The wheel-offset keys a car model carries: model name + "_FrontSpacer" / "_RearSpacer".
inline constexpr std::string_view kFrontSpacer = "_FrontSpacer";
inline constexpr std::string_view kRearSpacer = "_RearSpacer";
inline std::string FrontSpacer(std::string_view modelName) { return Join(modelName, kFrontSpacer); }
inline std::string RearSpacer(std::string_view modelName) { return Join(modelName, kRearSpacer); }

inline std::string DirtLvl(std::string_view carObjectName) { return Join(kDirtLvl, carObjectName); }
inline std::string CarPlate(std::string_view carObjectName) { return Join(kCarPlate, carObjectName); }
/// The secondary colour channel of a paint slot: its design-time colour key + "SecondPaint".
inline std::string SecondPaint(std::string_view colourKey) { return Join(colourKey, kSecondPaint); }
inline std::string HasFresnel(std::string_view materialName) { return Join(materialName, kHasFresnel); }
inline std::string MatcapTexture(std::string_view materialName) { return Join(materialName, kMatcapTexture); }
inline std::string ReflectionIntensity(std::string_view materialName) { return Join(materialName, kReflectionIntensity); }
inline std::string CuttOff(std::string_view materialName) { return Join(materialName, kCuttOff); }
/// int one-time marker of a paint slot's defaults: the material name is the whole key.
inline std::string PaintDefaults(std::string_view materialName) { return std::string(materialName); }
// Wheel-offset keys and the main paint-colour keys are design-time texts of each car model, used whole.

// ---------------------------------------------------------------- received texts

/// The names the game's own entries take, so that a received text used whole as a key (a gift
/// code, a news item's identifier) can be refused instead of overwriting one: a listed code "RVC"
/// would otherwise set the money to 1, and a car's item name would own the car.
class OwnKeys {
public:
    OwnKeys() = default;
    /// `carModels`: the roster's model names (the prefix of car object names and of the models'
    /// material names); `itemNames`: the car item names; `designKeys`: keys that are design-time
    /// texts of a component (the graphics-quality key).
    OwnKeys(std::vector<std::string> carModels, std::vector<std::string> itemNames, std::vector<std::string> designKeys = {})
        : m_carModels(std::move(carModels)), m_itemNames(std::move(itemNames)), m_designKeys(std::move(designKeys))
    {
        for (const std::string& model : m_carModels) m_carObjects.push_back(model + std::string(kCloneSuffix));
    }

    /// Whether `key` is a global key, a per-profile key of `profile`, a per-car-model key, an entry of
    /// a car object or of a model's material, or a catalogue-ownership key.
    bool Contains(std::string_view key, std::string_view profile) const
    {
        for (std::string_view global : kGlobalKeys)
            if (key == global) return true;
        for (const std::string& design : m_designKeys)
            if (key == design) return true;
        for (std::string_view word : kProfileWords)
            if (key.size() == word.size() + profile.size() && key.starts_with(word) && key.ends_with(profile)) return true;
        for (const std::string& item : m_itemNames) {
            if (key == item) return true;
            for (std::string_view word : kCarModelWords)
                if (key.size() == word.size() + item.size() && key.starts_with(word) && key.ends_with(item)) return true;
        }
        // "<model>(Clone)" names every kit and appearance entry of a spawned car; "<model>_" starts
        // its materials' names and with them the paint keys.
        for (const std::string& carObject : m_carObjects)
            if (key.find(carObject) != std::string_view::npos) return true;
        for (const std::string& model : m_carModels)
            if (key.size() > model.size() && key.starts_with(model) && key[model.size()] == '_') return true;
        // A drift mission's ghost: "DriftGhost" and its number.
        if (key.starts_with(kDriftGhost) && key.size() > kDriftGhost.size() &&
            key.find_first_not_of("0123456789", kDriftGhost.size()) == std::string_view::npos)
            return true;
        return key.find(kCarObjectTypeSuffix) != std::string_view::npos;
    }

    /// What a spawned object's name adds to its prefab's name.
    static constexpr std::string_view kCloneSuffix = "(Clone)";

private:
    std::vector<std::string> m_carModels;
    std::vector<std::string> m_itemNames;
    std::vector<std::string> m_designKeys;
    std::vector<std::string> m_carObjects;
};

} // namespace sg::keys
