// The program as a player or a script starts it: a run that cannot keep its progress, or data
// files the game cannot hold, never end as a success.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sg {
namespace {

namespace fs = std::filesystem;

// One finished run of the program: its exit status, and what it wrote to both streams in one text.
struct Outcome {
    // An exit status is 0 to 255, so -1 cannot be mistaken for one; it marks a command that did
    // not exit normally.
    int code = -1;
    std::string output;
};

Outcome Program(const std::string& arguments)
{
    // The process id keeps test processes that run side by side from writing to the same file.
    const fs::path out = fs::temp_directory_path() / ("sg-exit-" + std::to_string(getpid()) + ".txt");
    const std::string command = std::string(SG_STREETGARAGE_BIN) + " --headless " + arguments + " > " + out.string() + " 2>&1";
    const int status = std::system(command.c_str());
    Outcome r;
    // std::system returns a wait status, not the exit code, so it must be taken apart before it is
    // compared with 0, 2 or 3.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    r.output = text.str();
    fs::remove(out);
    return r;
}

const std::string kScript = std::string(SG_ASSET_DIR) + "/scripts/level_up.txt";

TEST(Program, ProgressThatCouldNotBeSavedIsAFailedRun)
{
    const Outcome saved = Program(kScript + " --store :memory:");
    EXPECT_EQ(saved.code, 0) << saved.output;
    // SQLite or not, a store cannot be created in a folder that does not exist, so the script
    // plays but its changes have nowhere to go.
    const Outcome lost = Program(kScript + " --store /nonexistent-folder/save.db");
    EXPECT_EQ(lost.code, 3) << lost.output;
    EXPECT_NE(lost.output.find("changed entries could not be saved"), std::string::npos) << lost.output;
}

TEST(Program, DoesNotStartOnADataFileItCannotHold)
{
    const fs::path assets = fs::temp_directory_path() / ("sg-assets-" + std::to_string(getpid()));
    fs::remove_all(assets);
    // The copy goes to a folder emptied just before, since fs::copy reports an error on files that
    // are already there.
    fs::copy(SG_ASSET_DIR, assets, fs::copy_options::recursive);
    {
        std::ifstream in(assets / "world.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string world = text.str();
        // The text searched for is 11 characters long; if world.json stops containing it, find
        // gives npos and replace throws, so the test cannot pass on unchanged data.
        world.replace(world.find("\"count\": 32"), 11, "\"count\": 1000000000");
        std::ofstream(assets / "world.json") << world;
    }
    const Outcome r = Program(kScript + " --store :memory: --assets " + assets.string());
    fs::remove_all(assets);
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("world.json: \"traffic.count\" is 1000000000; the game holds 0 to 1000"), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("passed"), std::string::npos) << "nothing was played";
}

} // namespace
} // namespace sg
