/*
 * Runs a piece of work in a forked child and carries its result back through a pipe as raw bytes:
 * first the growth of peak memory as a qint64, then the outcome text up to end of file. The parent
 * collects bytes until the pipe closes or the deadline passes, then reaps the child, and takes the
 * bytes as a report only after an exit with status 0.
 */
#include "ChildProbe.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quill::test {
namespace {

qint64 peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024; // Linux counts kilobytes
}

bool writeAll(int fd, const char* data, size_t size)
{
    // write may accept fewer bytes than asked, as when a pipe is nearly full, so the rest is
    // offered again.
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

} // namespace

ChildReport runInChild(const std::function<std::string()>& work, int timeoutMs)
{
    ChildReport report;
    int channel[2];
    if (pipe(channel) != 0) {
        report.outcome = "no pipe";
        return report;
    }
    const pid_t child = fork();
    if (child < 0) {
        report.outcome = "no fork";
        return report;
    }
    if (child == 0) {
        close(channel[0]);
        // The peak is a high-water mark that never falls, so work that stays below the mark
        // reached here reports a growth of 0.
        const qint64 before = peakResidentBytes();
        const std::string outcome = work();
        const qint64 growth = peakResidentBytes() - before;
        const bool sent =
            writeAll(channel[1], reinterpret_cast<const char*>(&growth), sizeof growth) &&
            writeAll(channel[1], outcome.data(), outcome.size());
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run and be flushed a second time.
        _exit(sent ? 0 : 1);
    }

    // While the parent holds its own copy of the write end, read would never see end of file after
    // the child is gone.
    close(channel[1]);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string received;
    bool timedOut = false;
    for (;;) {
        // Worked out anew on each pass, so interrupted polls and output arriving in pieces do not
        // extend the deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{channel[0], POLLIN, 0};
        const int events = left.count() > 0 ? poll(&ready, 1, int(left.count())) : 0;
        if (events < 0 && errno == EINTR)
            continue;
        if (events == 0) {
            timedOut = true;
            kill(child, SIGKILL);
            break;
        }
        char buffer[4096];
        const ssize_t n = read(channel[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, size_t(n));
    }
    close(channel[0]);
    int status = 0;
    // Waiting comes after the reading: a child whose text overfills the pipe blocks in write until
    // someone reads, and would never exit.
    waitpid(child, &status, 0);

    // Checked before the signal, since the SIGKILL sent above would otherwise be reported as a
    // crash.
    if (timedOut) {
        report.outcome = "still running after " + std::to_string(timeoutMs) + " ms";
    } else if (WIFSIGNALED(status)) {
        report.outcome = "killed by signal " + std::to_string(WTERMSIG(status));
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || received.size() < sizeof(qint64)) {
        report.outcome = "ended without a report, status " + std::to_string(status);
    } else {
        report.finished = true;
        std::memcpy(&report.peakGrowthBytes, received.data(), sizeof(qint64));
        report.outcome = received.substr(sizeof(qint64));
    }
    return report;
}

} // namespace quill::test
