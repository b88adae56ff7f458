#pragma once
// Recording a run into a replay file, and playing one back headless.

#include <functional>
#include <iosfwd>
#include <string>

#include "app/replay_file.h"

namespace sg {

class Engine;
class Component;
class ScriptRunner;
struct Input;
class TiltSensor;
class FixedTilt;

/// The digest of that dump.
std::uint64_t StoreDigest(const SaveStore& store);
/// The store dump digest and where the player's car stands now.
ReplayEnd EndOfRun(const Engine& engine);

/// Collects a run's events. Frames at one time step are kept as runs; the devices only when they
/// changed since the last frame.
class RunRecorder {
public:
    RunRecorder(unsigned seed, int fps, std::string now, std::string language, const SaveStore& store);

    void Frame(float dt);
    /// A script line that acts on the game. Frames the command itself plays are not logged: the
    /// command plays them again on replay.
    void Command(const std::string& line);
    void BeginCommand() { ++m_inCommand; }
    void EndCommand() { --m_inCommand; }
    /// The screen the run is laid out for (the program's `--window`, `--dpi`, `--safe-area`).
    void SetScreen(int width, int height, float dpi, SafeInsets safe);
    /// The devices before a frame: the input's and what the accelerometer (if any) reads.
    void Devices(const Input& input, TiltSensor* tilt);
    void Press(const Engine& engine, int kind, Component& target, float value, int number, const std::string& text);
    void Pick(const Color& color);
    void DriveKey(bool camera);
    void LoadScene(int buildIndex);

    /// Writes the file with how the run ended; false with one log line when it could not.
    bool Finish(const Engine& engine, const std::string& path);

    const ReplayFile& File() const { return m_file; }

private:
    ReplayFile m_file;
    ReplayInput m_lastInput;
    bool m_hasInput = false;
    int m_inCommand = 0;
};

/// Plays `file` on `engine` (built as for a headless script, on a store holding the file's entries)
/// through `runner` for its script commands; prints the store as `dump store` does to `out` and
/// tells on `err` whether the run ended where the recording did. Returns the exit code: 0 when it
/// did, 1 when it went another way.
/// Frames are played through the runner, so the window draws each (its `afterFrame`). The
/// recorded accelerometer is held on the runner's `tilt`.
int PlayReplay(Engine& engine, ScriptRunner& runner, const ReplayFile& file, std::ostream& out, std::ostream& err);

} // namespace sg
