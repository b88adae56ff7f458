#pragma once
// `streetgarage --bench-frames N`: frames per second of the driving scene in the window, and where
// each frame's time goes.

#include <iosfwd>

namespace sg {

class DesktopRuntime;
class Engine;

/// Plays the world scene for `frames` frames at each quality level as it is built, then with
/// shadows off and with a block of city stand-in buildings added; prints each. With `onlyQuality`
/// 0..2, only that level. Returns the exit code.
int RunDesktopBench(Engine& engine, DesktopRuntime& desktop, int frames, int onlyQuality, std::ostream& out);

} // namespace sg
