/*
 * Writes a recorded run as lines of text and reads it back. WriteReplay and ReadReplay must agree
 * on the order of the lines: header, store entries, events, end, check. Words are parted by single
 * blanks, so texts go through Word and Unword, and floats travel as their bits through Hex32 and
 * Float. ReadReplay verifies the check over the raw text first, then walks it with Reader, which
 * keeps the position and words the errors. A change to a line's layout has to be made on both
 * sides and kept apart by the format number.
 */
#include "app/replay_file.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sg {
namespace {

constexpr std::string_view kMagic = "streetgarage replay ";
constexpr std::string_view kCheck = "check ";

// The float's bits in eight digits, so that reading gives back the very same value, which a
// decimal text might not: 1.0f becomes 3f800000. The buffer holds the digits and the closing zero.
std::string Hex32(float v)
{
    char b[9];
    std::snprintf(b, sizeof b, "%08x", std::bit_cast<std::uint32_t>(v));
    return b;
}

// Zero-padded to 16 digits, because ReadReplay refuses a digest or check of another length.
std::string Hex64(std::uint64_t v)
{
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

// Texts as one word: '=' then the bytes, with blanks, '%', control bytes and non-ASCII as %XX.
std::string Word(std::string_view s)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    // The leading '=' keeps an empty text from becoming an empty word. "a b" becomes "=a%20b".
    std::string w = "=";
    for (unsigned char c : s) {
        // Comma and colon are escaped too, since InputLine uses them to part its items and their
        // values.
        if (c <= 0x20 || c >= 0x7f || c == '%' || c == ',' || c == ':') {
            w += '%';
            w += kDigits[c >> 4];
            w += kDigits[c & 15];
        } else {
            w += char(c);
        }
    }
    return w;
}

// Undoes Word. On false, `out` may hold the part decoded so far.
bool Unword(std::string_view w, std::string& out)
{
    if (w.empty() || w[0] != '=') return false;
    out.clear();
    for (std::size_t i = 1; i < w.size(); ++i) {
        if (w[i] != '%') {
            out += w[i];
            continue;
        }
        // Both digits must be there: "=%4" has size 3, so at i = 1 the sum 3 is not below it and
        // the word is refused.
        if (i + 2 >= w.size()) return false;
        unsigned v = 0;
        auto [p, ec] = std::from_chars(w.data() + i + 1, w.data() + i + 3, v, 16);
        // from_chars stops quietly at the first character that is no digit, so the end is compared
        // too; otherwise "%4g" would pass as 4.
        if (ec != std::errc() || p != w.data() + i + 3) return false;
        out += char(v);
        i += 2;
    }
    return true;
}

// The whole word must be the number: empty words, trailing characters and values too large for T
// are refused. `v` may have been written even when the result is false, as with "12x".
template <class T> bool Number(std::string_view s, T& v, int base = 10)
{
    if (s.empty() || s[0] == '+' || (s[0] == '-' && std::is_unsigned_v<T>)) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    return ec == std::errc() && p == s.data() + s.size();
}

// Takes exactly eight hex digits, the form Hex32 writes. Every bit pattern passes, NaN and
// infinity included, so a caller that needs a range has to check it.
bool Float(std::string_view s, float& v)
{
    std::uint32_t bits;
    if (s.size() != 8 || !Number(s, bits, 16)) return false;
    v = std::bit_cast<float>(bits);
    return true;
}

// Keeps empty parts, and n separators give n + 1 parts. Even an empty text gives one part, so
// callers may read the first without a test. The parts are views into `s` and live no longer than
// its characters.
std::vector<std::string_view> Split(std::string_view s, char by)
{
    std::vector<std::string_view> parts;
    std::size_t pos = 0;
    while (true) {
        std::size_t e = s.find(by, pos);
        parts.push_back(s.substr(pos, e == std::string_view::npos ? s.npos : e - pos));
        if (e == std::string_view::npos) break;
        pos = e + 1;
    }
    return parts;
}

// Nine words: the tag, device, pointer x and y, two flags in one word, then axes, held buttons,
// touches and tilt. Each list is its letter followed by items that each begin with a comma, so one
// axis at 1 reads "a,Name:3f800000" and an empty list is just "a". The '=' of Word is cut off, as
// the letter already keeps the word from being empty.
std::string InputLine(const ReplayInput& in)
{
    std::string l = "I " + std::to_string(in.device) + " " + Hex32(in.pointer.x) + " " + Hex32(in.pointer.y) + " " +
                    (in.pointerHeld ? "1" : "0") + (in.overControl ? "1" : "0") + " a";
    for (auto& [name, v] : in.axes) l += "," + Word(name).substr(1) + ":" + Hex32(v);
    l += " h";
    for (auto& name : in.held) l += "," + Word(name).substr(1);
    l += " t";
    for (const Vec2& t : in.touches) l += "," + Hex32(t.x) + ":" + Hex32(t.y);
    l += " g";
    // Without an accelerometer the word stays a bare "g", which ParseInput reads as no tilt.
    if (in.tilt) l += "," + Hex32(in.acceleration.x) + ":" + Hex32(in.acceleration.y) + ":" + Hex32(in.acceleration.z);
    return l;
}

// In the order of ReplayUi::Kind: WriteReplay indexes this table with the kind, and ParseEvent
// turns the index found back into one.
constexpr std::string_view kUiKinds[] = {"click", "slide", "toggle", "choose", "type", "endedit", "call"};

// A cursor over the text's lines. It holds a view of the text and a reference to the caller's
// message, so both must outlive it.
class Reader {
public:
    Reader(std::string_view text, std::string& error) : m_text(text), m_error(error) {}

    // Gives the next line without its newline. A last line that lacks one counts as cut short. On
    // failure the position and line number stay, so the message names the last line that was read.
    bool Line(std::string_view& line)
    {
        if (m_pos >= m_text.size()) return Fail("it is cut short");
        std::size_t e = m_text.find('\n', m_pos);
        if (e == std::string_view::npos) return Fail("it is cut short");
        if (e - m_pos > replay_limits::kLineBytes) return Fail("a line is longer than this game reads");
        line = m_text.substr(m_pos, e - m_pos);
        m_pos = e + 1;
        ++m_lineNo;
        return true;
    }
    // The result is false in every case, so that callers can report and leave in one statement.
    bool Fail(const std::string& why)
    {
        m_error = m_lineNo > 0 ? "the replay is damaged at line " + std::to_string(m_lineNo) + ": " + why
                               : "the replay is damaged: " + why;
        return false;
    }
    // The offset of the next unread line; ReadReplay compares it with the start of the check line.
    std::size_t Pos() const { return m_pos; }

private:
    std::string_view m_text;
    std::string& m_error;
    std::size_t m_pos = 0;
    int m_lineNo = 0;
};

// Reads the words InputLine wrote. The lists are appended to, so `in` must come in fresh; after
// false it is only partly filled.
bool ParseInput(const std::vector<std::string_view>& w, ReplayInput& in, int version)
{
    // Format 1 had no accelerometer.
    if (w.size() != (version >= 2 ? 9u : 8u)) return false;
    std::string_view flags = w[4];
    if (!Number(w[1], in.device) || in.device < 0 || in.device > 2 || !Float(w[2], in.pointer.x) ||
        !Float(w[3], in.pointer.y) || flags.size() != 2 || (flags[0] != '0' && flags[0] != '1') ||
        (flags[1] != '0' && flags[1] != '1'))
        return false;
    in.pointerHeld = flags[0] == '1';
    in.overControl = flags[1] == '1';
    // Checks a list word's letter and gives its items without the empty part before the first
    // comma.
    auto list = [](std::string_view word, char tag, std::vector<std::string_view>& items) {
        if (word.empty() || word[0] != tag) return false;
        std::vector<std::string_view> parts = Split(word.substr(1), ',');
        // "a,x,y" without its letter splits into "", "x" and "y", hence one part more than kNames
        // allows, and the first must be empty. Text between the letter and the first comma is
        // refused this way.
        if (parts.size() > replay_limits::kNames + 1 || !parts[0].empty()) return false;
        items.assign(parts.begin() + 1, parts.end());
        return true;
    };
    std::vector<std::string_view> items;
    if (!list(w[5], 'a', items)) return false;
    for (std::string_view item : items) {
        auto colon = item.find(':');
        std::string name;
        float v;
        // The first colon ends the name, since Word escapes any colon inside it. The '=' that
        // InputLine cut off is put back for Unword.
        if (colon == std::string_view::npos || !Unword("=" + std::string(item.substr(0, colon)), name) ||
            !Float(item.substr(colon + 1), v))
            return false;
        in.axes.emplace_back(std::move(name), v);
    }
    if (!list(w[6], 'h', items)) return false;
    for (std::string_view item : items) {
        std::string name;
        if (!Unword("=" + std::string(item), name)) return false;
        in.held.push_back(std::move(name));
    }
    if (!list(w[7], 't', items)) return false;
    for (std::string_view item : items) {
        auto colon = item.find(':');
        Vec2 t;
        if (colon == std::string_view::npos || !Float(item.substr(0, colon), t.x) || !Float(item.substr(colon + 1), t.y))
            return false;
        in.touches.push_back(t);
    }
    // Must come before the tilt word is touched: a line of format 1 has no w[8].
    if (version < 2) return true;
    if (w[8] == "g") return true;
    // The min keeps substr from throwing on a word shorter than the "g," prefix; the prefix itself
    // is tested in the return below.
    std::vector<std::string_view> xyz = Split(w[8].substr(std::min<std::size_t>(2, w[8].size())), ':');
    in.tilt = true;
    return w[8].substr(0, 2) == "g," && xyz.size() == 3 && Float(xyz[0], in.acceleration.x) &&
           Float(xyz[1], in.acceleration.y) && Float(xyz[2], in.acceleration.z);
}

// Fills `e` from one line's words, the first of which picks the kind. `frames` is the running
// total over the whole file. After false, `e` is half filled and must be dropped.
bool ParseEvent(const std::vector<std::string_view>& w, ReplayEvent& e, std::uint64_t& frames, int version)
{
    const std::string_view k = w[0];
    if (k == "F") {
        e.kind = ReplayEvent::Frames;
        // Written as !(dt > 0) so that NaN is refused along with zero and negative steps.
        if (w.size() != 3 || !Number(w[1], e.count) || e.count == 0 || !Float(w[2], e.dt) || !(e.dt > 0) || e.dt > 1)
            return false;
        // The sum is bounded, not just each count: a single short line could otherwise ask for
        // billions of frames.
        frames += e.count;
        return frames <= replay_limits::kFrames;
    }
    if (k == "C") {
        e.kind = ReplayEvent::Command;
        return w.size() == 2 && Unword(w[1], e.text);
    }
    if (k == "I") {
        e.kind = ReplayEvent::Input;
        return ParseInput(w, e.input, version);
    }
    if (k == "U") {
        e.kind = ReplayEvent::Ui;
        if (w.size() != 8) return false;
        std::size_t kind = 0;
        while (kind < std::size(kUiKinds) && kUiKinds[kind] != w[1]) ++kind;
        // An index equal to the table's size means that no kind matched. The scene must be one of
        // the two letters ComponentsOf is called with.
        if (kind == std::size(kUiKinds) || (w[2] != "A" && w[2] != "P")) return false;
        e.ui.kind = ReplayUi::Kind(kind);
        e.ui.scene = w[2][0];
        return Number(w[3], e.ui.index) && Unword(w[4], e.ui.type) && Float(w[5], e.ui.value) &&
               Number(w[6], e.ui.number) && Unword(w[7], e.ui.text);
    }
    if (k == "P") {
        e.kind = ReplayEvent::Pick;
        return w.size() == 5 && Float(w[1], e.color.r) && Float(w[2], e.color.g) && Float(w[3], e.color.b) &&
               Float(w[4], e.color.a);
    }
    if (k == "S") {
        e.kind = ReplayEvent::Load;
        // Only the range is checked here; whether the scene exists is found out by PlayReplay.
        return w.size() == 2 && Number(w[1], e.count) && e.count < 1000;
    }
    if (k == "K") {
        if (w.size() != 2 || (w[1] != "camera" && w[1] != "lights")) return false;
        e.kind = w[1] == "camera" ? ReplayEvent::Camera : ReplayEvent::Lights;
        return true;
    }
    return false;
}

} // namespace

// Exclusive-or first, then multiply, wrapping at 64 bits; the order is what makes it FNV-1a. As
// `h` is the starting state, passing an earlier result goes on hashing where that one stopped.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t h)
{
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Builds the file in the order ReadReplay expects. Each list is preceded by its count, which tells
// the reader how many lines to take.
std::string WriteReplay(const ReplayFile& f)
{
    std::string s;
    s += std::string(kMagic) + std::to_string(ReplayFile::kVersion) + "\n";
    s += "seed " + std::to_string(f.seed) + "\n";
    s += "fps " + std::to_string(f.fps) + "\n";
    s += "now " + Word(f.now) + "\n";
    s += "language " + Word(f.language) + "\n";
    s += "screen " + std::to_string(f.width) + " " + std::to_string(f.height) + " " + Hex32(f.dpi) + " " +
         Hex32(f.safe.left) + " " + Hex32(f.safe.top) + " " + Hex32(f.safe.right) + " " + Hex32(f.safe.bottom) + "\n";
    s += "store " + std::to_string(f.store.size()) + "\n";
    for (auto& [key, value] : f.store) {
        // One line per entry: a letter for the type, the key, the value. The letter lets the
        // reader restore the same type, so that an integer does not come back as a float.
        switch (TypeOf(value)) {
        case StoreType::Int: s += "i " + Word(key) + " " + std::to_string(std::get<std::int32_t>(value)) + "\n"; break;
        case StoreType::Float: s += "f " + Word(key) + " " + Hex32(std::get<float>(value)) + "\n"; break;
        case StoreType::Text: s += "t " + Word(key) + " " + Word(std::get<std::string>(value)) + "\n"; break;
        }
    }
    s += "events " + std::to_string(f.events.size()) + "\n";
    for (const ReplayEvent& e : f.events) {
        switch (e.kind) {
        // 120 frames of a sixtieth of a second are the one line "F 120 3c888889".
        case ReplayEvent::Frames: s += "F " + std::to_string(e.count) + " " + Hex32(e.dt); break;
        case ReplayEvent::Command: s += "C " + Word(e.text); break;
        case ReplayEvent::Input: s += InputLine(e.input); break;
        case ReplayEvent::Ui:
            s += "U " + std::string(kUiKinds[e.ui.kind]) + " " + e.ui.scene + " " + std::to_string(e.ui.index) + " " +
                 Word(e.ui.type) + " " + Hex32(e.ui.value) + " " + std::to_string(e.ui.number) + " " + Word(e.ui.text);
            break;
        case ReplayEvent::Pick:
            s += "P " + Hex32(e.color.r) + " " + Hex32(e.color.g) + " " + Hex32(e.color.b) + " " + Hex32(e.color.a);
            break;
        case ReplayEvent::Camera: s += "K camera"; break;
        case ReplayEvent::Lights: s += "K lights"; break;
        case ReplayEvent::Load: s += "S " + std::to_string(e.count); break;
        }
        s += "\n";
    }
    s += "end " + Hex64(f.end.storeDigest);
    // The end line has one word without a car and eight with one: the digest, position x, y, z and
    // rotation x, y, z, w.
    if (f.end.hasCar) {
        for (float v : {f.end.position.x, f.end.position.y, f.end.position.z, f.end.rotation.x, f.end.rotation.y,
                        f.end.rotation.z, f.end.rotation.w})
            s += " " + Hex32(v);
    }
    s += "\n";
    // The right side is computed before it is appended, so the hash covers everything up to and
    // including the newline before "check ", and nothing of the check line.
    s += std::string(kCheck) + Hex64(Fnv1a(s)) + "\n";
    return s;
}

// Resets `f` first. After false it may hold the part read so far, so the result must be tested
// before it is used.
bool ReadReplay(std::string_view text, ReplayFile& f, std::string& error)
{
    f = ReplayFile{};
    if (text.size() > replay_limits::kFileBytes) {
        error = "the replay is larger than this game reads";
        return false;
    }
    if (text.substr(0, kMagic.size()) != kMagic) {
        error = "this is not a Street Garage replay";
        return false;
    }
    Reader r(text, error);
    std::string_view line;
    if (!r.Line(line)) return false;
    int version = 0;
    // The cut is in range: the text begins with kMagic, which has no newline, so the first line is
    // at least that long.
    if (!Number(line.substr(kMagic.size()), version)) return r.Fail("no format number");
    if (version < ReplayFile::kOldestVersion || version > ReplayFile::kVersion) {
        error = "the replay was recorded in format " + std::to_string(version) + "; this game plays formats " +
                std::to_string(ReplayFile::kOldestVersion) + " to " + std::to_string(ReplayFile::kVersion) + " only";
        return false;
    }
    // The check first: a damaged file is refused whole before any of it is believed.
    const std::size_t checkAt = text.rfind(std::string("\n") + std::string(kCheck));
    if (checkAt == std::string_view::npos || text.back() != '\n') return r.Fail("it is cut short (no check line)");
    std::uint64_t check = 0;
    std::string_view checkHex = text.substr(checkAt + 1 + kCheck.size());
    // With the final newline gone exactly 16 digits must be left, so further lines after the check
    // are refused as well.
    checkHex.remove_suffix(1);
    if (checkHex.size() != 16 || !Number(checkHex, check, 16)) return r.Fail("its check line is unreadable");
    // The same span WriteReplay hashed: up to and including the newline before the check line.
    if (Fnv1a(text.substr(0, checkAt + 1)) != check) {
        error = "the replay is damaged: its check does not match its contents";
        return false;
    }

    // Takes the next line, which must be `name` and a blank, and gives the rest as a view into the
    // text. The headers therefore have to be asked for in the order they were written.
    auto header = [&](std::string_view name, std::string_view& value) {
        if (!r.Line(line)) return false;
        if (line.substr(0, name.size() + 1) != std::string(name) + " ") return r.Fail("expected \"" + std::string(name) + "\"");
        value = line.substr(name.size() + 1);
        return true;
    };
    std::string_view v;
    if (!header("seed", v)) return false;
    if (!Number(v, f.seed)) return r.Fail("bad seed");
    if (!header("fps", v)) return false;
    if (!Number(v, f.fps) || f.fps < 1 || f.fps > 1000) return r.Fail("bad frame rate");
    if (!header("now", v)) return false;
    // The length limit applies to the decoded text, not to its escaped form.
    if (!Unword(v, f.now) || f.now.size() > 64) return r.Fail("bad clock");
    if (!header("language", v)) return false;
    if (!Unword(v, f.language) || f.language.size() > 64) return r.Fail("bad language");
    // A run of format 1 has no such line and keeps width 0, the default screen.
    if (version >= 2) {
        if (!header("screen", v)) return false;
        std::vector<std::string_view> w = Split(v, ' ');
        // The bounds of `--window`, `--dpi` and `--safe-area`; 0 wide is the default screen.
        const bool ok = w.size() == 7 && Number(w[0], f.width) && Number(w[1], f.height) && Float(w[2], f.dpi) &&
                        Float(w[3], f.safe.left) && Float(w[4], f.safe.top) && Float(w[5], f.safe.right) &&
                        Float(w[6], f.safe.bottom);
        // Landscape only, and no wider than 24:9. 1920 by 1080 passes with 17280 against 25920;
        // 2560 by 900 fails with 23040 against 21600.
        const bool sized = f.width == 0 || (f.width >= 320 && f.height >= 240 && f.width <= 8192 &&
                                                f.height <= 8192 && f.width >= f.height && f.width * 9 <= f.height * 24);
        const bool dpi = f.dpi == 0 || (f.dpi >= 50 && f.dpi <= 1000);
        bool insets = true;
        for (float side : {f.safe.left, f.safe.top, f.safe.right, f.safe.bottom}) insets = insets && side >= 0 && side <= 400;
        if (!ok || !sized || !dpi || !insets) return r.Fail("bad screen");
    }
    if (!header("store", v)) return false;
    std::size_t entries = 0;
    // Bounded before the reserve, so that a false count cannot ask for a huge block of memory.
    if (!Number(v, entries) || entries > replay_limits::kStoreEntries) return r.Fail("bad number of store entries");
    f.store.reserve(entries);
    for (std::size_t i = 0; i < entries; ++i) {
        if (!r.Line(line)) return false;
        std::vector<std::string_view> w = Split(line, ' ');
        std::string key;
        if (w.size() != 3 || w[0].size() != 1 || !Unword(w[1], key)) return r.Fail("bad store entry");
        // Stays false for an unknown type letter, which refuses the entry.
        bool ok = false;
        if (w[0] == "i") {
            std::int32_t n;
            ok = Number(w[2], n);
            if (ok) f.store.emplace_back(std::move(key), n);
        } else if (w[0] == "f") {
            float x;
            ok = Float(w[2], x);
            if (ok) f.store.emplace_back(std::move(key), x);
        } else if (w[0] == "t") {
            std::string t;
            ok = Unword(w[2], t);
            if (ok) f.store.emplace_back(std::move(key), std::move(t));
        }
        if (!ok) return r.Fail("bad store entry");
    }
    if (!header("events", v)) return false;
    std::size_t events = 0;
    if (!Number(v, events) || events > replay_limits::kEvents) return r.Fail("bad number of events");
    // Each event is at least a few bytes, so the count cannot ask for more than the file holds.
    if (events > text.size() / 4) return r.Fail("it holds fewer events than it says");
    f.events.reserve(events);
    std::uint64_t frames = 0;
    for (std::size_t i = 0; i < events; ++i) {
        if (!r.Line(line)) return false;
        std::vector<std::string_view> w = Split(line, ' ');
        ReplayEvent e;
        // Nine words is the longest event, an input line of format 2.
        if (w.size() > 9 || !ParseEvent(w, e, frames, version)) return r.Fail("bad event");
        f.events.push_back(std::move(e));
    }
    if (!header("end", v)) return false;
    std::vector<std::string_view> w = Split(v, ' ');
    if ((w.size() != 1 && w.size() != 8) || w[0].size() != 16 || !Number(w[0], f.end.storeDigest, 16))
        return r.Fail("bad end line");
    if (w.size() == 8) {
        f.end.hasCar = true;
        // The order must be that of the end line in WriteReplay. The digest is word 0, so value i
        // is word i + 1.
        float* p[] = {&f.end.position.x, &f.end.position.y, &f.end.position.z, &f.end.rotation.x,
                      &f.end.rotation.y, &f.end.rotation.z, &f.end.rotation.w};
        for (int i = 0; i < 7; ++i)
            if (!Float(w[std::size_t(i) + 1], *p[i])) return r.Fail("bad end line");
    }
    // The end line must run straight into the check line; anything between them has a matching
    // hash but no meaning here.
    if (r.Pos() != checkAt + 1) return r.Fail("unexpected lines before the check");
    return true;
}

bool LoadReplay(const std::string& path, ReplayFile& out, std::string& error)
{
    std::error_code ec;
    // With the error code a missing file is reported below instead of throwing.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read the replay " + path;
        return false;
    }
    if (size > replay_limits::kFileBytes) {
        error = "the replay is larger than this game reads";
        return false;
    }
    // Binary, so that no line ends are converted and the check sees the bytes that were written.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the stream failed without its end reached. An empty
    // one passes and is turned down by ReadReplay.
    if (!in && !in.eof()) {
        error = "cannot read the replay " + path;
        return false;
    }
    // The temporary text lives until the call returns, which is enough because `out` holds copies
    // and no views.
    return ReadReplay(text.str(), out, error);
}

} // namespace sg
