#pragma once

// What both benchmark programs do around their benchmarks.
namespace quill {

// Picks Qt's offscreen platform unless one is set, so no display is needed.
// Call before the application object is made.
void chooseOffscreenPlatform();

// Registers the built-in fonts and runs the benchmarks named on the command
// line (all by default). Returns the program's exit status.
int runRegisteredBenchmarks(int argc, char** argv);

} // namespace quill
