#pragma once
// The roster the game ships (assets/cars.json), for tests that check every car of it.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenes/car_roster.h"

namespace sg::test {

inline std::vector<CarSpec> ShippedRoster()
{
    std::ifstream in(std::string(SG_ASSET_DIR) + "/cars.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto roster = ParseRoster(text.str(), error);
    EXPECT_TRUE(roster) << error;
    return roster ? *roster : std::vector<CarSpec>{};
}

} // namespace sg::test
