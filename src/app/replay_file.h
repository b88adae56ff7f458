#pragma once
// A recorded run: what it started from (seed, frame rate, device clock and language, every store
// entry) and everything that acted on the game frame by frame (frames and their time steps, script
// commands, the player's devices, presses on the interface, colour picks). Played back on the
// same build it repeats the run bit for bit. The file is text, versioned and checksummed; it comes
// from outside (a bug report), so reading it bounds every size.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/save_store.h"
#include "platform/screen.h"

namespace sg {

/// The player's devices as the engine's input held them before one frame.
struct ReplayInput {
    std::vector<std::pair<std::string, float>> axes;
    std::vector<std::string> held;
    Vec2 pointer;
    bool pointerHeld = false;
    bool overControl = false;
    std::vector<Vec2> touches;
    int device = 0; ///< InputDevice as a number
    /// The accelerometer as the tilt steering reads it (TiltSensor::Read); none without one.
    bool tilt = false;
    Vec3 acceleration;
    bool operator==(const ReplayInput&) const = default;
};

/// A press on the window's interface, on the component at `index` of the active ('A') or the
/// persistent ('P') scene's components in order.
struct ReplayUi {
    enum Kind : std::uint8_t { Click, Slide, Toggle, Choose, Type, EndEdit, Call };
    Kind kind = Click;
    char scene = 'A';
    std::uint32_t index = 0;
    std::string type; ///< the component's type name, to notice a replay that went another way
    float value = 0;
    int number = 0;
    std::string text;
};

struct ReplayEvent {
    enum Kind : std::uint8_t {
        Frames,  ///< `count` frames of `dt` seconds
        Command, ///< a script line that acts on the game (`text`)
        Input,   ///< the devices for the frames that follow
        Ui,      ///< a press on the interface
        Pick,    ///< a colour picked on the window's picker
        Camera,  ///< the driving camera's next view (key C)
        Lights,  ///< the headlights switched (key L)
        Load,    ///< the scene of build index `count` loaded at once (the game's first scene)
    };
    Kind kind = Frames;
    std::uint32_t count = 0;
    float dt = 0;
    std::string text;
    ReplayInput input;
    ReplayUi ui;
    Color color;
};

/// How the recorded run ended: the digest of its store dump and where the player's car stood.
struct ReplayEnd {
    std::uint64_t storeDigest = 0;
    bool hasCar = false;
    Vec3 position;
    Quat rotation;
};

struct ReplayFile {
    static constexpr int kVersion = 2;
    /// Files of this format and later are read; format 1 had no screen and no accelerometer.
    static constexpr int kOldestVersion = 1;
    unsigned seed = 1;
    int fps = 60;
    std::string now;      ///< the device clock at the start, empty for the default
    std::string language; ///< the device's language, empty for the default
    /// The screen the run was laid out for (`--window`, `--dpi`, `--safe-area`): the touch
    /// controls lie where they did, so the same fingers press the same controls. 0 wide: the default.
    int width = 0, height = 0;
    float dpi = 0;
    SafeInsets safe; ///< in pixels
    std::vector<std::pair<std::string, StoreValue>> store;
    std::vector<ReplayEvent> events;
    ReplayEnd end;
};

/// Limits of a file this game reads.
namespace replay_limits {
inline constexpr std::uint64_t kFileBytes = 256ull << 20;
inline constexpr std::size_t kLineBytes = 8u << 20;
inline constexpr std::size_t kStoreEntries = 200000;
inline constexpr std::size_t kEvents = 20000000;
inline constexpr std::uint64_t kFrames = 60ull * 60 * 60 * 24; ///< a day at 60 frames a second
inline constexpr std::size_t kNames = 64;                     ///< axes, buttons or touches in one input
} // namespace replay_limits

/// The whole file, its checksum last.
std::string WriteReplay(const ReplayFile& file);
/// Reads a file's text; false with a message for the player when it is not a replay, was written
/// by another format, is damaged or exceeds a limit.
bool ReadReplay(std::string_view text, ReplayFile& out, std::string& error);
/// Reads the file at `path` (refusing one above the size limit before reading it).
bool LoadReplay(const std::string& path, ReplayFile& out, std::string& error);

/// FNV-1a, 64 bits: the store digest and the file check.
std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t seed = 0xcbf29ce484222325ull);

} // namespace sg
