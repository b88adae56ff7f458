/*
 * Turns a car's tune into a 22-letter code and back, and runs the garage dialog that shows, copies
 * and applies such codes. Payload packs a Tune into 88 bits, EncodeTuneCode adds a 22-bit check
 * and writes the letters, and DecodeTuneCode reverses this, returning a Tune only when the check
 * matches. In the dialog, CurrentTune gathers the tune from the car's record, the player vehicle
 * and the stored paint, while Apply puts stance, offsets and paint on the car and reports missing
 * levels and kits. Payload and Read must agree bit for bit, since nothing in a code names its
 * fields.
 */
#include "garage/tune_code.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "customise/color_preview.h"
#include "garage/item_property.h"
#include "garage/selectplayer.h"
#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kits/clipboard.h"
#include "platform/kits/vehicle_kit.h"
#include "platform/log.h"
#include "platform/save_store.h"
#include "platform/widgets.h"

namespace sg {
namespace {

// DecodeTuneCode tests the first two letters and the whole prefix separately, with the lengths 2
// and 3 written out there. Check hashes this text as well, so the check depends on the version and
// not just on the payload.
constexpr std::string_view kPrefix = "SG1";
// A letter's position here is its value, 0 to 31, which is why there must be exactly 32 characters
// for five bits. I, L, O and U are absent: the decoder reads the first three as 1, 1 and 0 and
// rejects U.
constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// The sum of what Payload writes: 27 bits for nine levels, 5 for the kits, 24 for travel and
// camber, 14 for the spacers and 18 for the paint. A field added there must be counted here, and
// the total with the check must stay a multiple of five: 88 + 22 = 110 bits give 22 letters.
constexpr int kPayloadBits = 88;
constexpr int kCheckBits = 22;
constexpr int kLetters = (kPayloadBits + kCheckBits) / 5;

// A value on a field of `bits` bits: lowest + step * k, k in 0..2^bits - 1.
struct Field {
    int bits;
    float lowest;
    float step;
    // Rounds to the nearest step and clamps to the field's ends. With kTravel, 0.2 gives (0.2 -
    // 0.05) / 0.0125 = 12, and 2.0 gives 156, cut to 63. NaN and infinity have no meaningful
    // integer, so they become step 0.
    int Quantise(float v) const
    {
        const int top = (1 << bits) - 1;
        if (!std::isfinite(v)) return 0;
        return std::clamp(int(std::lround((v - lowest) / step)), 0, top);
    }
    float Value(int k) const { return lowest + step * float(k); }
};

// A range ends at lowest + step * (2^bits - 1), so travel ends at 0.05 + 63 * 0.0125 = 0.8375.
// Zero falls on a step for camber (31) and for spacers (20). Altering a number here changes the
// meaning of codes already passed around, while their check still matches.
constexpr Field kTravel{6, 0.05f, 0.0125f};
constexpr Field kCamber{6, -15.5f, 0.5f};
constexpr Field kSpacer{7, -0.05f, 0.0025f};
constexpr Field kChannel{6, 0.0f, 1.0f / 63.0f};

// A queue of bits: Put appends at the end and Take reads from m_pos, so writing does not move the
// reader. EncodeTuneCode depends on this when it appends the check and then reads from the first
// bit.
class Bits {
public:
    // Writes the highest of the n bits first, as Take expects. Bits of v above the lowest n are
    // dropped without notice, so callers bring v into range beforehand.
    void Put(std::uint32_t v, int n)
    {
        for (int i = n - 1; i >= 0; --i) m_bits.push_back((v >> i) & 1u);
    }
    // Past the end it supplies zero bits instead of failing, so a short buffer has to be ruled out
    // by the caller.
    std::uint32_t Take(int n)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 1) | (m_pos < m_bits.size() ? m_bits[m_pos++] : 0u);
        return v;
    }
    std::vector<std::uint8_t> m_bits;
    std::size_t m_pos = 0;
};

std::uint32_t Check(const std::vector<std::uint8_t>& payload)
{
    // FNV-1a over the version and the payload bits: it catches a mistyped or altered letter (all
    // but one in four million), and a random text almost never passes. It is not a seal: the code
    // carries nothing a player could gain by forging, since importing buys nothing.
    std::uint32_t h = 2166136261u;
    for (char c : kPrefix) h = (h ^ std::uint8_t(c)) * 16777619u;
    // One element is one bit, so the hash takes in 88 bytes of value 0 or 1, not 11 packed bytes.
    for (std::uint8_t b : payload) h = (h ^ b) * 16777619u;
    // Folds the ten highest bits of the hash onto the lowest ten, so the bits the mask drops still
    // influence the 22 that remain.
    return (h ^ (h >> 22)) & ((1u << kCheckBits) - 1);
}

// Without the clamp a level of 9 (binary 1001) would lose its top bit and be written as 1; with
// it, 9 becomes 7 and a negative level becomes 0.
void PutLevel(Bits& b, int level) { b.Put(std::uint32_t(std::clamp(level, 0, 7)), 3); }

// The order and widths written here are the code's format, and Read has to take them back
// identically. Paint alpha is not carried.
Bits Payload(const Tune& t)
{
    Bits b;
    PutLevel(b, t.engine);
    PutLevel(b, t.brake);
    PutLevel(b, t.speed);
    for (int p : t.parts) PutLevel(b, p);
    for (bool kit : {t.turbo, t.nos, t.flame, t.penu, t.smoke}) b.Put(kit ? 1 : 0, 1);
    b.Put(std::uint32_t(kTravel.Quantise(t.frontTravel)), kTravel.bits);
    b.Put(std::uint32_t(kTravel.Quantise(t.rearTravel)), kTravel.bits);
    b.Put(std::uint32_t(kCamber.Quantise(t.frontCamber)), kCamber.bits);
    b.Put(std::uint32_t(kCamber.Quantise(t.rearCamber)), kCamber.bits);
    b.Put(std::uint32_t(kSpacer.Quantise(t.frontSpacer)), kSpacer.bits);
    b.Put(std::uint32_t(kSpacer.Quantise(t.rearSpacer)), kSpacer.bits);
    for (float c : {t.body.r, t.body.g, t.body.b}) b.Put(std::uint32_t(kChannel.Quantise(c)), kChannel.bits);
    return b;
}

// Reads from the current position of b, so the caller passes a buffer positioned at its first
// payload bit. Any bit pattern yields values within the fields' ranges; alpha is set to 1.
Tune Read(Bits& b)
{
    Tune t;
    t.engine = int(b.Take(3));
    t.brake = int(b.Take(3));
    t.speed = int(b.Take(3));
    for (int& p : t.parts) p = int(b.Take(3));
    for (bool* kit : {&t.turbo, &t.nos, &t.flame, &t.penu, &t.smoke}) *kit = b.Take(1) != 0;
    t.frontTravel = kTravel.Value(int(b.Take(kTravel.bits)));
    t.rearTravel = kTravel.Value(int(b.Take(kTravel.bits)));
    t.frontCamber = kCamber.Value(int(b.Take(kCamber.bits)));
    t.rearCamber = kCamber.Value(int(b.Take(kCamber.bits)));
    t.frontSpacer = kSpacer.Value(int(b.Take(kSpacer.bits)));
    t.rearSpacer = kSpacer.Value(int(b.Take(kSpacer.bits)));
    for (float* c : {&t.body.r, &t.body.g, &t.body.b}) *c = kChannel.Value(int(b.Take(kChannel.bits)));
    t.body.a = 1;
    return t;
}

// Indexed like Tune::parts, so the order must match the one in which CurrentTune fills that array.
constexpr const char* kPartNames[] = {"Headers", "Engine block", "Port cylinder", "Engine kit", "Exhaust system", "Polish"};

} // namespace

std::string EncodeTuneCode(const Tune& tune)
{
    Bits b = Payload(tune);
    // Check runs on the payload alone, before Put appends its result to the same buffer.
    b.Put(Check(b.m_bits), kCheckBits);
    std::string letters;
    // Letters ignore field borders: with engine 2 (010) and brake 1 (001) the first five bits are
    // 01000, which is 8, written as '8'.
    for (int i = 0; i < kLetters; ++i) letters += kAlphabet[b.Take(5)];
    return std::string(kPrefix) + "-" + letters.substr(0, 11) + "-" + letters.substr(11);
}

// Tests run from coarse to fine, so the player gets the most specific reason: length, emptiness,
// prefix, version, letter count, alphabet and last the check. The reason is written only on
// failure.
std::optional<Tune> DecodeTuneCode(std::string_view code, std::string& reason)
{
    if (code.size() > 64) {
        reason = "That is not a tune code: it is far too long.";
        return std::nullopt;
    }
    std::string clean;
    for (char c : code) {
        if (c == ' ' || c == '-' || c == '\t' || c == '\n' || c == '\r') continue;
        // The cast matters because toupper is undefined for negative values, which a plain char
        // can hold for non-ASCII input.
        clean += char(std::toupper(static_cast<unsigned char>(c)));
    }
    if (clean.empty()) {
        reason = "Paste or type a tune code first.";
        return std::nullopt;
    }
    if (clean.size() < 3 || clean.substr(0, 2) != "SG") {
        reason = "That is not a tune code: codes start with SG1.";
        return std::nullopt;
    }
    if (clean.substr(0, 3) != kPrefix) {
        reason = "That tune code is from another version of the game.";
        return std::nullopt;
    }
    std::string_view letters = std::string_view(clean).substr(3);
    if (letters.size() != std::size_t(kLetters)) {
        reason = "That tune code is damaged: it should have 22 letters after SG1.";
        return std::nullopt;
    }
    Bits b;
    for (char c : letters) {
        // Lookalikes are replaced only after the prefix, so a code typed as "SGI" has already been
        // turned away as another version.
        if (c == 'O') c = '0';
        if (c == 'I' || c == 'L') c = '1';
        const std::size_t v = kAlphabet.find(c);
        if (v == std::string_view::npos) {
            reason = "That tune code is damaged: it holds a letter no code uses.";
            return std::nullopt;
        }
        b.Put(std::uint32_t(v), 5);
    }
    Bits payload;
    // The letter count was checked above, so b holds exactly 110 bits and the first 88 exist. The
    // read position then skips them to reach the check.
    payload.m_bits.assign(b.m_bits.begin(), b.m_bits.begin() + kPayloadBits);
    b.m_pos = kPayloadBits;
    if (b.Take(kCheckBits) != Check(payload.m_bits)) {
        reason = "That tune code is damaged: check it letter by letter.";
        return std::nullopt;
    }
    return Read(payload);
}

// Takes the trip through the bits without letters or check. A travel of 0.207 is 12.56 steps,
// becomes step 13 and comes back as 0.2125.
Tune Rounded(const Tune& tune)
{
    Bits b = Payload(tune);
    return Read(b);
}

// ---------------------------------------------------------------- the garage's dialog

std::optional<Tune> TuneCode::CurrentTune() const
{
    // Needs the roster's record and the kit's player vehicle together, because the tune is split
    // between them: levels, pneumatic and smoke come from the record, the other kits and the
    // stance from the vehicle.
    ItemProperty* record = CarP ? CarP->SpawnedRecord() : nullptr;
    VehicleKit* kit = Kits().vehicles;
    VehicleController* v = kit ? kit->PlayerVehicle() : nullptr;
    if (!record || !v || !v->Object()) return std::nullopt;
    Tune t;
    t.engine = record->EngineLevel;
    t.brake = record->BrakeLevel;
    t.speed = record->SpeedLevel;
    t.parts = {record->Headers, record->Block, record->PortC, record->KitMakesh, record->ExhaustSystem, record->Poli};
    t.turbo = v->Turbo();
    t.nos = v->Nos();
    t.flame = v->ExhaustFlame();
    t.penu = record->Penumatic;
    t.smoke = record->Smoke;
    // The left wheel stands for its axle, since a tune holds one value for front and one for rear.
    t.frontTravel = v->SuspensionDistance(Wheel::FrontLeft);
    t.rearTravel = v->SuspensionDistance(Wheel::RearLeft);
    t.frontCamber = v->Camber(Wheel::FrontLeft);
    t.rearCamber = v->Camber(Wheel::RearLeft);
    t.frontSpacer = v->WheelOffset(Wheel::FrontLeft);
    t.rearSpacer = v->WheelOffset(Wheel::RearLeft);
    if (auto* paint = v->Object()->GetComponent<ColorPreview>(); paint && paint->Red.size() > ColorPreview::kBodySlot) {
        const std::size_t slot = ColorPreview::kBodySlot;
        const SaveStore& store = Store();
        t.body = {store.GetFloat(paint->Red[slot]), store.GetFloat(paint->Green[slot]), store.GetFloat(paint->Blue[slot]), 1};
    }
    return t;
}

// Levels and kits are compared but not changed; stance, offsets and paint are written. The old
// skippedParts are cleared even when it then returns false. A filled `have` also proves that the
// vehicle has an object, which the paint step dereferences.
bool TuneCode::Apply(const Tune& tune)
{
    ItemProperty* record = CarP ? CarP->SpawnedRecord() : nullptr;
    VehicleKit* kit = Kits().vehicles;
    VehicleController* v = kit ? kit->PlayerVehicle() : nullptr;
    std::optional<Tune> have = CurrentTune();
    skippedParts.clear();
    if (!record || !v || !have) return false;
    auto skip = [&](const std::string& what) { skippedParts.push_back(what); };
    // Reports a shortfall only: wanting 5 with 3 owned adds "Engine level 5 (yours is 3)", while
    // wanting 2 adds nothing and leaves the car at 3.
    auto level = [&](const char* name, int want, int own) {
        if (want > own) skip(std::string(name) + " level " + std::to_string(want) + " (yours is " + std::to_string(own) + ")");
    };
    level("Engine", tune.engine, have->engine);
    level("Brakes", tune.brake, have->brake);
    level("Top speed", tune.speed, have->speed);
    for (std::size_t i = 0; i < tune.parts.size(); ++i) level(kPartNames[i], tune.parts[i], have->parts[i]);
    auto kitSkip = [&](const char* name, bool want, bool own) {
        if (want && !own) skip(std::string(name) + " (not fitted)");
    };
    kitSkip("Turbo", tune.turbo, have->turbo);
    kitSkip("Nitrous", tune.nos, have->nos);
    kitSkip("Backfire", tune.flame, have->flame);
    kitSkip("Pneumatic kit", tune.penu, have->penu);
    kitSkip("Smoke kit", tune.smoke, have->smoke);

    // Stance and wheel offsets go on the car as the workshop's sliders put them: unsaved until the
    // player buys their saves, as for any other change there.
    v->SetAxleSuspensionDistance(Axle::Front, tune.frontTravel);
    v->SetAxleSuspensionDistance(Axle::Rear, tune.rearTravel);
    v->SetCamber(Axle::Front, tune.frontCamber);
    v->SetCamber(Axle::Rear, tune.rearCamber);
    for (Wheel w : {Wheel::FrontLeft, Wheel::FrontRight}) v->SetWheelOffset(w, tune.frontSpacer);
    for (Wheel w : {Wheel::RearLeft, Wheel::RearRight}) v->SetWheelOffset(w, tune.rearSpacer);
    // Painting is free, so the paint is stored at once.
    if (auto* paint = v->Object()->GetComponent<ColorPreview>(); paint && paint->Red.size() > ColorPreview::kBodySlot &&
                                                                 paint->Green.size() > ColorPreview::kBodySlot &&
                                                                 paint->Blue.size() > ColorPreview::kBodySlot) {
        const std::size_t slot = ColorPreview::kBodySlot;
        SaveStore& store = Store();
        store.SetFloat(paint->Red[slot], tune.body.r);
        store.SetFloat(paint->Green[slot], tune.body.g);
        store.SetFloat(paint->Blue[slot], tune.body.b);
        paint->LoadClr();
    } else {
        skip("Paint (this car has no paint slots)");
    }
    return true;
}

// Without a car the code text is emptied, which in turn makes CopyCode do nothing.
void TuneCode::OpenTuneCode()
{
    if (TuneCodePanel) TuneCodePanel->SetActive(true);
    const std::optional<Tune> t = CurrentTune();
    if (CodeTxt) CodeTxt->SetText(t ? EncodeTuneCode(*t) : std::string());
    Say(t ? "Copy this car's code, or paste one and apply it." : "Choose a car first.");
}

void TuneCode::CloseTuneCode()
{
    if (TuneCodePanel) TuneCodePanel->SetActive(false);
}

void TuneCode::CopyCode()
{
    Clipboard* clipboard = Kits().clipboard;
    if (!CodeTxt || CodeTxt->text.empty()) return;
    if (clipboard && clipboard->SetText(CodeTxt->text)) Say("Code copied.");
    else Say("The code could not be copied; write it down instead.");
}

// Decoding comes first, so a mistyped code is explained before the car on show is judged. Nothing
// on the car changes until both tests have passed.
void TuneCode::ApplyCode()
{
    if (!CodeInput) return;
    std::string reason;
    const std::optional<Tune> tune = DecodeTuneCode(CodeInput->text(), reason);
    if (!tune) {
        Say(reason);
        return;
    }
    if (!MaySellForCarOnShow(*this, "tune code")) {
        Say("Show your own selected car to apply a code.");
        return;
    }
    if (!Apply(*tune)) {
        Say("Choose a car first.");
        return;
    }
    std::string skipped;
    for (const std::string& s : skippedParts) skipped += "\n" + s;
    if (CodeTxt) {
        // The code is rebuilt from the car, so it may differ from the one typed in: levels and
        // kits remain the car's own.
        const std::optional<Tune> now = CurrentTune();
        CodeTxt->SetText(now ? EncodeTuneCode(*now) : std::string());
    }
    Say(std::string("Applied: paint, stance and wheel offsets (buy their saves in Customise to keep the stance and "
                    "offsets).") +
        (skipped.empty() ? "" : "\nSkipped, your car lacks:" + skipped));
}

void TuneCode::Say(const std::string& message)
{
    if (MessageTxt) MessageTxt->SetText(message);
}

// Apply is not registered as an operation; ApplyCode is, and it checks the car on show first.
void TuneCode::Describe(Describer& d)
{
    SG_FIELD(d, CarP);
    SG_FIELD(d, TuneCodePanel);
    SG_FIELD(d, CodeTxt);
    SG_FIELD(d, CodeInput);
    SG_FIELD(d, MessageTxt);
    SG_FIELD(d, skippedParts);
    SG_OP(d, OpenTuneCode);
    SG_OP(d, CloseTuneCode);
    SG_OP(d, CopyCode);
    SG_OP(d, ApplyCode);
}

} // namespace sg
