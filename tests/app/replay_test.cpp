// Recorded runs: a replay ends with the recorded store and car pose, and a file that is not one
// this game wrote is refused with a reason.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/replay_file.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

// The streams are kept apart because a replay prints the store to one and its verdict to the
// other, and the tests compare the first one whole.
struct ReplayRun {
    int code = -1;
    std::string out, err;
};

// Reads in binary so that the bytes the check is computed over come back unchanged; a file that
// cannot be opened gives an empty text.
std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The same name gives the same path throughout one test process, and another process gets other
// paths.
fs::path Temp(const std::string& name) { return fs::temp_directory_path() / ("sg-replay-" + std::to_string(getpid()) + "-" + name); }

ReplayRun RunProgram(const std::string& arguments)
{
    const fs::path out = Temp("out.txt"), err = Temp("err.txt");
    const std::string command = std::string(SG_STREETGARAGE_BIN) + " --headless " + arguments + " > " + out.string() +
                                " 2> " + err.string();
    const int status = std::system(command.c_str());
    ReplayRun r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

// The store dump a script printed last: the lines after its final "dump store" echo.
std::string LastDump(const std::string& output)
{
    // The search runs from the end, so earlier dumps in the same script are passed over; without
    // an echo the result is empty.
    const std::size_t at = output.rfind(": dump store\n");
    if (at == std::string::npos) return {};
    std::string dump = output.substr(output.find('\n', at) + 1);
    // Cuts off the summary line but keeps the newline before it. With "int RVC = 900\n0 passed, 0
    // failed\n", " passed, " is found at 15 and the newline before it at 13, so the first 14
    // characters remain.
    return dump.substr(0, dump.rfind('\n', dump.rfind(" passed, ")) + 1);
}

TEST(Replay, ReproducesTheStoreAndTheCarOfADrive)
{
    // Drives with money, drift and a garage visit, steered by the keys' input, by tilting the phone
    // and by the on-screen wheel (on a phone's screen with a notch): the replay plays on the
    // entries it started from, and the screen and the phone's tilt come from the file.
    struct Case { const char* name; const char* drive; const char* options; };
    // The options are given to the recording only. The replay is started without them, so a screen
    // or notch that was not stored in the file would make the wheel case end differently.
    const Case cases[] = {
        {"input", "start 2\nwait 2\ninput throttle=1 steer=0.3\nwait 4\ninput throttle=1 steer=1 handbrake=1\nwait 1.5\n"
                  "input throttle=0 brake=1 steer=0 handbrake=0\nwait 4\n", ""},
        {"tilt", "set int ControlType 1\nstart 2\nwait 2\ntouch GAS\nwait 2\ntilt -20\nwait 1\ntilt 7.5\nwait 1\n"
                 "tilt off\nwait 0.5\ntouch\nwait 1\n", ""},
        {"wheel", "set int ControlType 2\nstart 2\nwait 2\ntouch GAS\nwait 1\ntouch GAS Wheel@0,-70\nframes 1\n"
                  "touch GAS Wheel@50,-50\nframes 1\ntouch GAS Wheel@70,0\nwait 1\ntouch GAS\nwait 1\ntouch\nwait 1\n",
         " --window 2400x1080 --safe-area 90,0,0,0"},
    };
    // The three paths are shared by all cases: the store is removed at the start of each round,
    // while the script and the recording are written anew.
    const fs::path script = Temp("drive.txt"), store = Temp("store.db"), file = Temp("drive.replay");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(store);
        std::ofstream(script) << "set int CarN 2\nset int Car_Rook 1\nset int RVC 900\nset int KeyHelpSeen 1\n" << c.drive
                              << "dump store\n";
        // A first run fills the store, so the recording starts from existing entries that the
        // replay has to take from the file. Recording on a store that failed to fill would prove
        // little, hence the ASSERT.
        ASSERT_EQ(RunProgram(std::string(SG_ASSET_DIR) + "/scripts/first_start.txt --store " + store.string() + " --seed 7").code, 0);
        const ReplayRun recorded =
            RunProgram(script.string() + " --store " + store.string() + " --seed 7 --record " + file.string() + c.options);
        ASSERT_EQ(recorded.code, 0) << recorded.out;
        // No store, seed or window is passed here: everything but the assets has to come from the
        // recording.
        const ReplayRun replayed = RunProgram("--replay " + file.string());
        EXPECT_EQ(replayed.code, 0) << replayed.err;
        const std::string dump = LastDump(recorded.out);
        // The pose the recording ended with is checked bit for bit by the replay.
        EXPECT_NE(replayed.err.find("the run ended as recorded (car at"), std::string::npos) << replayed.err;
        // LastDump gives an empty text when it finds no echo; this line keeps two empty texts from
        // counting as a match below.
        EXPECT_NE(dump.find("int RVC = "), std::string::npos);
        EXPECT_EQ(replayed.out, dump);
    }

    // The same file with the store it starts from changed (and its check made good again) ends elsewhere.
    std::string text = Slurp(file);
    // After the loop the file holds the last case, the wheel drive. The searched entry is 10
    // characters long, newline included, which is the length replaced below.
    const std::size_t gems = text.find("i =RVG 10\n");
    ASSERT_NE(gems, std::string::npos);
    text.replace(gems, 10, "i =RVG 11\n");
    // The check covers the text before its own line, so that line is dropped before the new value
    // is computed.
    text = text.substr(0, text.rfind("check "));
    std::ostringstream check;
    check << std::hex;
    // The width holds for the next value written only, so it is set right before the hash; with
    // the fill, a hash of 0xab comes out as 00000000000000ab.
    check.width(16);
    check.fill('0');
    check << Fnv1a(text);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text << "check " << check.str() << "\n";
    const ReplayRun astray = RunProgram("--replay " + file.string());
    // A replay that runs but ends differently exits with 1; a file that is refused exits with 2,
    // as the last test of this file expects.
    EXPECT_EQ(astray.code, 1);
    EXPECT_NE(astray.err.find("went another way"), std::string::npos) << astray.err;
    for (const fs::path& p : {script, store, file}) fs::remove(p);
}

// A recording with one event of each kind used in these tests and values that are easy to lose in
// writing. Several tests search its written form for exact text such as "F 90" or "store 4", so
// changing a value here means changing those searches too.
ReplayFile Sample()
{
    ReplayFile f;
    f.seed = 42;
    f.fps = 30;
    f.now = "2024-03-05T15:07:09";
    f.language = "Persian";
    f.width = 2400;
    f.height = 1080;
    f.dpi = 400;
    f.safe = {90, 0, 0, 12.5f};
    // One entry per value type, plus names and texts that are hard to store in lines: a percent
    // sign, a space, a newline, quotes, a two-byte UTF-8 letter, and an empty name with an empty
    // text.
    f.store = {{"RVC", std::int32_t(-5)}, {"Cam Distance", 12.5f}, {"Plate%text", std::string("a b\n\"c\" \xd8\xb3")}, {"", std::string()}};
    ReplayEvent frames;
    frames.kind = ReplayEvent::Frames;
    frames.count = 90;
    // 1/30 has no exact binary form. It is written as the bits 3d088889, so it can be compared for
    // equality after reading.
    frames.dt = 1.0f / 30;
    ReplayEvent cmd;
    cmd.kind = ReplayEvent::Command;
    cmd.text = "click \"Free roam\"";
    ReplayEvent input;
    input.kind = ReplayEvent::Input;
    input.input.axes = {{"steer", -0.25f}, {"throttle", 1}};
    input.input.held = {"handbrake", "nitrous"};
    input.input.pointer = {640.5f, 12};
    input.input.pointerHeld = true;
    input.input.touches = {{1, 2}, {3, 4}};
    input.input.device = 1;
    input.input.tilt = true;
    input.input.acceleration = {-3.25f, 9.2f, 0.5f};
    ReplayEvent ui;
    ui.kind = ReplayEvent::Ui;
    // The text holds a space, a comma and a colon, characters that the written form also uses
    // between values.
    ui.ui = {ReplayUi::Type, 'P', 17, "InputField", 0.5f, -3, "Sara, 2:1"};
    ReplayEvent pick;
    pick.kind = ReplayEvent::Pick;
    pick.color = {0.1f, 0.2f, 0.3f, 1};
    ReplayEvent camera;
    camera.kind = ReplayEvent::Camera;
    ReplayEvent load;
    load.kind = ReplayEvent::Load;
    load.count = 2;
    // The order matters: the round trip reads the events by index, and the older format test takes
    // the input from index 2.
    f.events = {frames, cmd, input, ui, pick, camera, load};
    f.end.storeDigest = 0x0123456789abcdefull;
    f.end.hasCar = true;
    f.end.position = {1, -2, 3.5f};
    f.end.rotation = {0, 0.7071f, 0, 0.7071f};
    return f;
}

TEST(ReplayFile, RoundTripsEveryKindOfEvent)
{
    const ReplayFile f = Sample();
    ReplayFile back;
    std::string error;
    // ASSERT, because after a refused read the values compared below would mean nothing.
    ASSERT_TRUE(ReadReplay(WriteReplay(f), back, error)) << error;
    EXPECT_EQ(back.seed, 42u);
    EXPECT_EQ(back.fps, 30);
    EXPECT_EQ(back.now, f.now);
    EXPECT_EQ(back.language, f.language);
    EXPECT_EQ(back.width, 2400);
    EXPECT_EQ(back.height, 1080);
    EXPECT_EQ(back.dpi, 400);
    EXPECT_EQ(back.safe.bottom, 12.5f);
    EXPECT_EQ(back.store, f.store);
    // Has to stop the test when the counts differ, since the lines below index up to 6.
    ASSERT_EQ(back.events.size(), f.events.size());
    EXPECT_EQ(back.events[0].count, 90u);
    EXPECT_EQ(back.events[0].dt, 1.0f / 30);
    EXPECT_EQ(back.events[1].text, f.events[1].text);
    EXPECT_EQ(back.events[2].input, f.events[2].input);
    EXPECT_EQ(back.events[3].ui.kind, ReplayUi::Type);
    EXPECT_EQ(back.events[3].ui.scene, 'P');
    EXPECT_EQ(back.events[3].ui.index, 17u);
    EXPECT_EQ(back.events[3].ui.number, -3);
    EXPECT_EQ(back.events[3].ui.text, "Sara, 2:1");
    EXPECT_EQ(back.events[4].color, f.events[4].color);
    EXPECT_EQ(back.events[5].kind, ReplayEvent::Camera);
    EXPECT_EQ(back.events[6].kind, ReplayEvent::Load);
    EXPECT_EQ(back.events[6].count, 2u);
    EXPECT_EQ(back.end.storeDigest, f.end.storeDigest);
    EXPECT_EQ(back.end.rotation.y, 0.7071f);
}

// Re-seals a body with a good check, so a test reaches the checks behind it.
std::string Sealed(std::string body);
// The written sample without its final check line, ready to be edited and sealed again.
std::string Body();
std::string Replaced(std::string s, const std::string& from, const std::string& to);

TEST(ReplayFile, ReadsTheFormerFormatWithoutScreenAndTilt)
{
    // Turns a file of format 2 into one of format 1 by removing what the newer one added. The
    // screen line holds width and height as plain numbers, then float bits: 43c80000 is 400 dpi,
    // 42b40000 is the 90 of the safe area and 41480000 its 12.5.
    std::string old = Replaced(Replaced(Body(), "replay 2\n", "replay 1\n"),
                               "screen 2400 1080 43c80000 42b40000 00000000 00000000 41480000\n", "");
    // The tail of the input event is the acceleration: c0500000 is -3.25, 41133333 is 9.2 and
    // 3f000000 is 0.5.
    old = Replaced(old, " g,c0500000:41133333:3f000000\n", "\n");
    ReplayFile back;
    std::string error;
    ASSERT_TRUE(ReadReplay(Sealed(old), back, error)) << error;
    // A width of 0 is what a reader gets when the file recorded no screen.
    EXPECT_EQ(back.width, 0);
    // All other input must survive, so the expectation is the sample with just the tilt taken out.
    ReplayInput expected = Sample().events[2].input;
    expected.tilt = false;
    expected.acceleration = {};
    EXPECT_EQ(back.events[2].input, expected);
}

std::string Sealed(std::string body)
{
    // Sixteen hex digits and the closing zero byte.
    char check[17];
    std::snprintf(check, sizeof check, "%016llx", static_cast<unsigned long long>(Fnv1a(body)));
    return body + "check " + check + "\n";
}

std::string Body() { std::string s = WriteReplay(Sample()); return s.substr(0, s.rfind("check ")); }

// Changes the first occurrence only. If the text is not there, find gives npos and replace throws
// std::out_of_range, so a case cannot quietly run on an unedited file.
std::string Replaced(std::string s, const std::string& from, const std::string& to)
{
    s.replace(s.find(from), from.size(), to);
    return s;
}

TEST(ReplayFile, RefusesWhatItCannotPlayWithTheReason)
{
    const std::string good = WriteReplay(Sample());
    std::string flipped = good;
    // The check line is left as it was, so the changed byte is caught by the check and not by the
    // reading of events.
    flipped[flipped.find("F 90")] = 'G';
    struct Case { const char* name; std::string text; const char* reason; };
    // The edits with Sealed get past the check and reach the rule they break; those without it
    // must be refused earlier, which also shows that the format number is judged before the check.
    // For the frame limit, 9999999 steps of 1/30 second are about 333333 seconds, while a day has
    // 86400.
    const Case cases[] = {
        {"not a replay", "hello\n", "not a Street Garage replay"},
        {"a later format", Replaced(good, "replay 2\n", "replay 3\n"), "recorded in format 3; this game plays formats 1 to 2 only"},
        {"format 0", Replaced(good, "replay 2\n", "replay 0\n"), "recorded in format 0"},
        {"one byte changed", flipped, "its check does not match"},
        {"cut short", good.substr(0, good.size() / 2), "cut short"},
        {"no check line", Body(), "cut short"},
        {"events past its end", Sealed(Replaced(Body(), "events 7", "events 8")), "damaged at line"},
        {"a huge event count", Sealed(Replaced(Body(), "events 7", "events 999999999999")), "bad number of events"},
        {"a huge store count", Sealed(Replaced(Body(), "store 4", "store 4000000")), "bad number of store entries"},
        {"frames beyond a day", Sealed(Replaced(Body(), "F 90 ", "F 9999999 ")), "bad event"},
        {"a time step of zero", Sealed(Replaced(Body(), "F 90 3d088889", "F 90 00000000")), "bad event"},
        {"a broken escape", Sealed(Replaced(Body(), "=Plate%25text", "=Plate%2")), "bad store entry"},
        {"an unknown event", Sealed(Replaced(Body(), "K camera", "K horn")), "bad event"},
        {"a bad frame rate", Sealed(Replaced(Body(), "fps 30", "fps 0")), "bad frame rate"},
        {"a portrait screen", Sealed(Replaced(Body(), "screen 2400 1080", "screen 1080 2400")), "bad screen"},
        {"a screen line cut short", Sealed(Replaced(Body(), " 41480000\n", "\n")), "bad screen"},
        {"a broken accelerometer", Sealed(Replaced(Body(), " g,c0500000:", " g,c05000:")), "bad event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayFile f;
        std::string error;
        EXPECT_FALSE(ReadReplay(c.text, f, error));
        // The reason is searched for as a part, as the full message may carry more, such as a line
        // number.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(Replay, TheProgramRefusesADamagedFileWithItsReason)
{
    const fs::path file = Temp("bad.replay");
    std::string text = WriteReplay(Sample());
    // Only one letter changes and the file is not sealed again, so the program has to give the
    // check as its reason.
    text[text.find("seed 42")] = 'z';
    std::ofstream(file, std::ios::binary) << text;
    const ReplayRun r = RunProgram("--replay " + file.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("cannot play"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("its check does not match"), std::string::npos) << r.err;
    fs::remove(file);
}

} // namespace
} // namespace sg
