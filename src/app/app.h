#pragma once
// The program: parses the command line, opens the save store, wires the backends and plays either
// a script (headless) or the game.

namespace sg {

/// The whole program; returns the process exit code.
int RunApp(int argc, char** argv);

} // namespace sg
