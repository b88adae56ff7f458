// Farming loops: each earning action played over and over for a minute of play, as a player bent
// on money would, must stay under a set rate. The rates found are printed, so a change to a
// reward shows what it does to them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace sg {
namespace {

namespace fs = std::filesystem;

/// More than this much money a minute from one loop is a farm, not play: about a cheap car
/// (7500) every three minutes.
constexpr double kLimitPerMinute = 2500;
/// Gems buy saves at 3 each: more than a save a minute is a farm.
constexpr double kGemLimitPerMinute = 3;

struct Loop {
    const char* name;
    int line;           ///< the receipt line it earns on (WalletReason)
    std::string setup;  ///< once, after the city has started
    std::string round;  ///< one round of the loop
    double roundSeconds;
};

std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The money of one line of the stored receipt ("v1;reason,count,money,gems;..."), which holds
// every scene of the loop; 0 when the line is not there.
double ReceiptSum(const std::string& output, int line, bool gems)
{
    const std::string key = "text DriveReceipt = \"v1";
    std::size_t at = output.rfind(key);
    if (at == std::string::npos) return 0;
    const std::string want = ";" + std::to_string(line) + ",";
    const std::size_t end = output.find('"', at + key.size());
    const std::string receipt = output.substr(at + key.size() - 2, end - at - key.size() + 2);
    at = receipt.find(want);
    if (at == std::string::npos) return 0;
    std::size_t money = receipt.find(',', at + want.size());
    if (gems) money = receipt.find(',', money + 1);
    return std::atof(receipt.c_str() + money + 1);
}

struct Rate {
    double money = 0, gems = 0;
};

Rate PerMinute(const Loop& loop)
{
    const int rounds = int(60.0 / loop.roundSeconds + 0.5);
    const fs::path script = fs::temp_directory_path() / ("sg-farm-" + std::to_string(getpid()) + ".txt");
    const fs::path out = script.string() + ".out";
    std::ofstream(script) << "set int CarN 1\nset int Car_Rook 1\nset int FirstStart0 1\nset int RVC 1000\nset int RVG 1\n"
                             "set int KeyHelpSeen 1\nset float Car_Rook(Clone)_FuelTank 60\nstart 2\nwait 3\n"
                          << loop.setup << Repeat(loop.round, rounds) << "print DriveReceipt\ndump store\n";
    const std::string command = std::string(SG_STREETGARAGE_BIN) + " --headless " + script.string() +
                                " --store :memory: --seed 1 > " + out.string() + " 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    fs::remove(script);
    fs::remove(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << loop.name << "\n" << text.str();
    EXPECT_NE(text.str().find("DriveReceipt.unaccountedMoney = 0\n"), std::string::npos) << loop.name;
    const double minutes = rounds * loop.roundSeconds / 60.0;
    return {ReceiptSum(text.str(), loop.line, false) / minutes, ReceiptSum(text.str(), loop.line, true) / minutes};
}

TEST(Farming, NoLoopEarnsMoreThanTheSetRate)
{
    const Loop loops[] = {
        {"drift in circles", 1, "input throttle=1 steer=0\nwait 2\n",
         "input throttle=1 steer=1 handbrake=1\nwait 2.5\ninput throttle=1 steer=0.2 handbrake=0\nwait 1.5\n", 4},
        {"speed camera again and again", 3, "",
         "call MarkerWarp.To \"SpeedCamera 0\"\ninput throttle=1 steer=0 brake=0\nwait 4\ninput throttle=0 brake=1\nwait 1\n", 5},
        {"through the traffic", 2, "",
         "call MarkerWarp.At \"SpeedCamera 1\"\ninput throttle=1 steer=0 brake=0\nwait 9\ninput throttle=0 brake=1\nwait 1\n", 10},
        {"rewarded advert for money", 6, "",
         "click \"Free rewards\"\nclick \"400 money\"\nwait 7\n", 7},
        // The city again and again (as the garage and back would, only faster), taking the
        // pickups of each visit (a warp onto each, as a player drives to the icons on the map).
        {"the pickups of every visit", 5, "",
         "call MarkerWarp.At \"Money(Clone)\"\nwait 0.5\ncall MarkerWarp.At \"Money(Clone)\"\nwait 0.5\n"
         "call MarkerWarp.At \"Diamond(Clone)\"\nwait 0.5\ncall MarkerWarp.At \"Diamond(Clone)\"\nwait 0.5\nstart 2\nwait 3\n", 5},
    };
    for (const Loop& loop : loops) {
        SCOPED_TRACE(loop.name);
        const Rate rate = PerMinute(loop);
        std::printf("farming loop %-30s %6.0f money and %4.1f gems a minute (limits %.0f and %.0f)\n", loop.name, rate.money,
                    rate.gems, kLimitPerMinute, kGemLimitPerMinute);
        EXPECT_LE(rate.money, kLimitPerMinute);
        EXPECT_LE(rate.gems, kGemLimitPerMinute);
    }
}

} // namespace
} // namespace sg
