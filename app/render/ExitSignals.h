#pragma once

#include <functional>

// SIGINT, SIGTERM and SIGHUP end quillbox-render at once, but cleanly: the
// hidden temporary files of the saves under way are removed
// (TemporaryFiles.h), the report of a run of several covers is given, and the
// process exits with 128 + the signal's number. An unnamed temporary file
// needs nothing: the system frees it. A signal that the renderer was started
// with ignored (nohup) stays ignored.
namespace quill {

// Blocks the signals in the calling thread, and so in every thread started
// after it, and starts the one thread that waits for them.
// ASSUMPTION: no other thread exists yet (call it first thing in main).
void watchExitSignals();

// While it exists, an ending signal gives `report` (the summary of a run so
// far) once the temporary files are gone.
class ExitSignalReport {
public:
    explicit ExitSignalReport(std::function<void()> report);
    ~ExitSignalReport();
    ExitSignalReport(const ExitSignalReport&) = delete;
    ExitSignalReport& operator=(const ExitSignalReport&) = delete;
};

} // namespace quill
