#include "ExitSignals.h"

#include "TemporaryFiles.h"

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

[[noreturn]] void endOnSignal(sigset_t set)
{
    int signal = 0;
    while (sigwait(&set, &signal) != 0) {
    }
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

void watchExitSignals()
{
    const sigset_t set = watchedSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    try {
        std::thread(endOnSignal, set).detach();
    } catch (const std::system_error&) {
        // No thread to wait for them: the signals end the process as usual.
        pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    }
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
