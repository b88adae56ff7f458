#pragma once
// The headless script runner: plays the game from a script of one command a line, through the
// very same engine loop the desktop uses, with a virtual clock.

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/describe.h"

namespace sg {

class Engine;
class Widget;
class GameObject;
class Component;
class InputField;
struct LineFollower;
class RunRecorder;
class SaveStore;
class TouchDriving;
class FixedTilt;

class ScriptRunner {
public:
    ScriptRunner(Engine& engine, std::ostream& out, int fps = 60);
    ~ScriptRunner();

    /// Runs a whole script; returns the exit code (0 when every expectation held and no error).
    int Run(std::string_view script);
    int RunFile(const std::string& path);

    /// Draws and writes the last frame to a PNG; absent headless.
    std::function<bool(const std::string& path)> capture;
    /// The player picks a colour on the colour picker (channels 0..1); absent when there is none.
    std::function<void(const Color& color)> pickColor;
    /// Taps a text input and types into it through the window's keyboard path, one code point a
    /// frame over the frames that follow; absent headless.
    std::function<void(InputField& field, const std::string& text)> typeKeys;
    /// Called after every frame the runner advances (the desktop renders there).
    std::function<void()> afterFrame;
    /// The on-screen driving controls that `touch` puts fingers on; may be null.
    TouchDriving* touchDriving = nullptr;
    /// The accelerometer that `tilt` holds at an angle; may be null.
    FixedTilt* tilt = nullptr;

    /// Hears every command that acts on the game and every frame, for a recording of the run.
    RunRecorder* recorder = nullptr;
    /// Plays one frame of `dt` seconds as `wait` does (the scripted driver steers first).
    void PlayFrame(float dt);
    /// Runs one script line outside a script (a replay's commands); false on a script error.
    bool ExecuteLine(std::string_view line);

    int Passed() const { return m_passed; }
    int Failed() const { return m_failed; }

private:
    struct Token {
        std::string text;
        bool quoted = false;
    };
    struct Target;

    bool Execute(const std::vector<Token>& t);
    bool ExecuteCommand(const std::vector<Token>& t);
    void Advance(int frames);
    bool Resolve(std::string_view path, Target& out);
    bool Expect(const std::vector<Token>& t);
    bool ExpectStore(const std::vector<Token>& t);
    bool Act(const std::string& verb, const std::vector<Token>& t);
    /// The shown control a script names by "Caption" or @ObjectName that a tap would reach.
    bool FindOnScreen(const std::string& verb, const Token& which, Widget*& found);
    /// Fails when a tap at the control's centre would land on something in front of it.
    bool CheckReachable(const std::string& verb, GameObject* obj, Component* c, const std::string& name);
    bool Call(const std::vector<Token>& t);
    /// A tap on a shown object of the 3D scene: the pointer pressed and released where the main
    /// camera shows the object.
    bool Tap(const std::vector<Token>& t);
    bool Keys(const std::vector<Token>& t);
    bool Drive(const std::vector<Token>& t);
    /// The scripted driver's pedals and steering for the coming frame.
    void DriveFrame();
    bool Touch(const std::vector<Token>& t);
    bool Tilt(const std::vector<Token>& t);
    bool Print(const std::string& typeName);
    void DumpStore();
    bool Error(const std::string& message);
    void Check(bool ok, const std::string& what, const std::string& detail);

    Engine& m_engine;
    std::ostream& m_out;
    int m_fps;
    int m_line = 0;
    int m_passed = 0;
    int m_failed = 0;
    /// The scripted driver on the race course, while one drives.
    std::unique_ptr<LineFollower> m_driver;
};

/// Splits a script line into words and double-quoted texts (escapes \" and \\); '#' starts a comment.
bool TokenizeScriptLine(std::string_view line, std::vector<std::string>& words, std::vector<bool>& quoted,
                        std::string& error);
/// Writes every entry of the store as `dump store` prints it.
void WriteStoreDump(const SaveStore& store, std::ostream& out);
/// A field value as scripts print it: texts quoted, floats in shortest form.
std::string FormatFieldValue(const FieldValue& v);

} // namespace sg
