/*
 * CheckAssets is expected to return an empty string for the shipped data files, and for a spoilt
 * one a text that begins with the file's name. A test sets up its own Resources, points it at an
 * asset folder and, for a spoilt case, registers a replacement text under the file's name before
 * the check runs. The replacements are shipped files with one piece changed, or short texts
 * written in place.
 */
#include "scenes/asset_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/resources.h"

namespace sg {
namespace {

std::string Shipped(const std::string& file)
{
    std::ifstream in(std::string(SG_ASSET_DIR) + "/" + file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The shipped file with one piece of it replaced.
std::string Edited(const std::string& file, const std::string& from, const std::string& to)
{
    std::string text = Shipped(file);
    // Just the first match is replaced, which is why renaming "physics" is reported for roster[0].
    const std::size_t at = text.find(from);
    // ASSERT_NE can't be used in a function that returns a value, so the failure is recorded and
    // the text goes on unchanged; replacing at npos would throw.
    EXPECT_NE(at, std::string::npos) << file << " no longer holds " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(CheckAssets, TheShippedFilesPass)
{
    Resources resources;
    resources.SetAssetRoot(SG_ASSET_DIR);
    EXPECT_EQ(CheckAssets(resources), "");
}

TEST(CheckAssets, AnAbsurdOrBrokenFileIsRefusedNamingTheFileTheMemberAndTheLimit)
{
    struct Case {
        const char* name;
        std::string file;
        std::string text;
        std::string message;
    };
    // Columns count from 1: in {"blocks": 8,,} the 8 stands at 12, its comma at 13 and the stray
    // comma at 14.
    const Case cases[] = {
        {"AfterMarketLevels", "garage.json", Edited("garage.json", "\"levels\": 6", "\"levels\": 1000000000"),
         "garage.json: \"afterMarket.levels\" is 1000000000; the game holds 1 to 100"},
        {"TrafficCars", "world.json", Edited("world.json", "\"count\": 32", "\"count\": 1e9"),
         "world.json: \"traffic.count\" is 1000000000; the game holds 0 to 1000"},
        {"CityBlocks", "world.json", Edited("world.json", "\"blocks\": 8", "\"blocks\": 5000"),
         "world.json: \"blocks\" is 5000; the game holds 1 to 32"},
        {"RewardNotWhole", "world.json", Edited("world.json", "\"money\": 600", "\"money\": 600.5"),
         "world.json: \"missions[0].money\" must be a whole number"},
        {"RewardBeyondTheBalance", "world.json", Edited("world.json", "\"money\": 900", "\"money\": 3e12"),
         "world.json: \"missions[1].money\" is 3000000000000; the game holds 0 to 1000000000"},
        {"CarWithoutPhysics", "cars.json", Edited("cars.json", "\"physics\"", "\"physic\""),
         "cars.json: \"roster[0].physics\" is missing"},
        {"NoRoster", "cars.json", "{\"cars\": []}", "cars.json: \"roster\" is missing"},
        {"ServiceAddressNotText", "config.json", "{\"serviceUrl\": 5}", "config.json: \"serviceUrl\" must be a text"},
        {"NotJson", "world.json", "{\"blocks\": 8,,}", "world.json: line 1, column 14"},
        {"NotAnObject", "garage.json", "[1, 2]", "garage.json: the file must hold an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Resources resources;
        resources.SetAssetRoot(SG_ASSET_DIR);
        resources.RegisterText(c.file, c.text);
        const std::string problem = CheckAssets(resources);
        // Comparing the start alone lets more detail follow the expected words, such as a parser's
        // reason after the column.
        EXPECT_EQ(problem.substr(0, c.message.size()), c.message) << problem;
    }
}

TEST(CheckAssets, AMissingFileIsNamed)
{
    Resources resources;
    resources.SetAssetRoot(std::string(SG_ASSET_DIR) + "/scripts");
    EXPECT_EQ(CheckAssets(resources), "cars.json is missing from the game's files");
}

} // namespace
} // namespace sg
