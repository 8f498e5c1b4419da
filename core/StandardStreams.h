#pragma once

// A program started with standard input, output or error closed would hand
// that descriptor to the first file it opens: a failure line meant for
// standard error would then land in a cover being written, and a cover meant
// for standard output in a picture's place. Both programs fill the gaps first.
namespace quill {

// Opens each of descriptors 0, 1 and 2 that is closed on /dev/null (for
// reading for 0, writing for the others); where /dev/null cannot be opened,
// the slot is held by a descriptor that can be neither read nor written.
// ASSUMPTION: called first thing in main, before any thread or file exists.
void openClosedStandardStreams();

} // namespace quill
