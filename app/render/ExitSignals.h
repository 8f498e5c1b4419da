#pragma once

#include <csignal>
#include <functional>
#include <thread>

// SIGINT, SIGTERM and SIGHUP end quillbox-render at once, but cleanly: the
// hidden temporary files of the saves under way are removed
// (TemporaryFiles.h), the report of a run of several covers is given, and the
// process exits with 128 + the signal's number. An unnamed temporary file
// needs nothing: the system frees it. A signal that the renderer was started
// with ignored (nohup) stays ignored.
namespace quill {

// While it exists, the signals are blocked in the thread that made it, and so
// in every thread started after it, and one thread of its own waits for
// them. Its end stops that thread, so that the process ends with no thread
// of ours still running.
// ASSUMPTION: no other thread exists yet (make it first thing in main).
class ExitSignalWatch {
public:
    ExitSignalWatch();
    ~ExitSignalWatch();
    ExitSignalWatch(const ExitSignalWatch&) = delete;
    ExitSignalWatch& operator=(const ExitSignalWatch&) = delete;

private:
    sigset_t watched_;
    std::thread waiter_;
};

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
