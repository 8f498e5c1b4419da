#include "ExitSignals.h"

#include "TemporaryFiles.h"

#include <atomic>
#include <csignal>
#include <mutex>
#include <pthread.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace quill {
namespace {

struct Report {
    std::mutex mutex;
    std::function<void()> give;
};

// Never destroyed: the waiting thread may use it while main returns.
Report& currentReport()
{
    static Report* const report = new Report;
    return *report;
}

// The ending signals that are not ignored.
sigset_t watchedSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler != SIG_IGN)
            sigaddset(&set, signal);
    }
    return set;
}

// Set when the watch ends: the signal that wakes the waiting thread then
// stops it instead of ending the process.
std::atomic<bool> watchEnding{false};

void endOnSignal(sigset_t set)
{
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
    if (watchEnding)
        return;
    // Both locks are kept: no save renames a file and no cover is counted
    // after this.
    removeTemporaryFilesBeforeExit();
    Report& report = currentReport();
    report.mutex.lock();
    if (report.give)
        report.give();
    _exit(128 + signal);
}

} // namespace

ExitSignalWatch::ExitSignalWatch() : watched_(watchedSignals())
{
    // All three ignored: nothing to wait for.
    if (sigisemptyset(&watched_))
        return;
    pthread_sigmask(SIG_BLOCK, &watched_, nullptr);
    try {
        waiter_ = std::thread(endOnSignal, watched_);
    } catch (const std::system_error&) {
        // No thread to wait for them: the signals end the process as usual.
        pthread_sigmask(SIG_UNBLOCK, &watched_, nullptr);
    }
}

ExitSignalWatch::~ExitSignalWatch()
{
    if (!waiter_.joinable())
        return;
    // Any one of the watched signals, sent to the waiting thread alone.
    int wake = 0;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        if (sigismember(&watched_, signal) == 1) {
            wake = signal;
            break;
        }
    }
    watchEnding = true;
    pthread_kill(waiter_.native_handle(), wake);
    waiter_.join();
}

ExitSignalReport::ExitSignalReport(std::function<void()> report)
{
    Report& current = currentReport();
    const std::lock_guard lock(current.mutex);
    current.give = std::move(report);
}

ExitSignalReport::~ExitSignalReport()
{
    Report& current = currentReport();
    const std::lock_guard lock(current.mutex);
    current.give = nullptr;
}

} // namespace quill
