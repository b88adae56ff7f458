#pragma once
// `streetgarage --bench-frames N`: frames per second of the driving scene in the window, and where
// each frame's time goes.

#include <iosfwd>

namespace sg {

class DesktopRuntime;
class Engine;

/// Plays the world scene for `frames` frames as it is built, then again with a block of city
/// stand-in buildings added; prints both. Returns the exit code.
int RunDesktopBench(Engine& engine, DesktopRuntime& desktop, int frames, std::ostream& out);

} // namespace sg
