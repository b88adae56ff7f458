#pragma once
// The game's data files checked against what the game can hold before anything is built from
// them: a count of a billion traffic cars or after-market levels must be refused with a message,
// not discovered by running out of memory.

#include <string>

namespace sg {

class Resources;

/// The first problem of the data files (cars.json, garage.json, world.json, config.json) as one
/// line naming the file, the member and the limit; empty when all of them can be used.
std::string CheckAssets(const Resources& resources);

} // namespace sg
