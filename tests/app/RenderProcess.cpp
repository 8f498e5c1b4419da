/*
 * Starts the renderer with fork and execve, gathers its output, and reaps it with wait4 for its
 * exit code and peak memory. Arguments, environment, folder steps and lists are built before the
 * fork, because allocating memory in the child is not async-signal-safe. The parent then polls the
 * streams until each one ends or the deadline passes, when it kills the child.
 */
#include "RenderProcess.h"

#include "FileNameBytes.h"

#include <QFile>
#include <QProcessEnvironment>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace quill::test {
namespace {

// Strings for execve, kept alive with their pointers; names that hold bytes
// which are not UTF-8 (FileNameBytes.h) are passed as those bytes.
struct CStrings {
    std::vector<QByteArray> strings;
    std::vector<char*> pointers;

    explicit CStrings(const QStringList& list)
    {
        for (const QString& s : list)
            strings.push_back(fileNameBytes(s));
        // Pointers are taken once the list is complete, from the stored arrays themselves, which
        // must stay unchanged as long as the pointers are used.
        for (QByteArray& s : strings)
            pointers.push_back(s.data());
        pointers.push_back(nullptr);
    }
};

QStringList environmentFor(const RenderLaunch& launch)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    for (auto it = launch.environment.begin(); it != launch.environment.end(); ++it) {
        if (it.value())
            env.insert(it.key(), *it.value());
        else
            env.remove(it.key());
    }
    return env.toStringList();
}

} // namespace

RenderRun runRenderProcess(const RenderLaunch& launch)
{
    // Returned as it is when a pipe, the terminal or the fork fails: not finished, exit code -1.
    RenderRun run;
    const CStrings argv(QStringList{QStringLiteral(QUILLBOX_RENDER_EXE)} + launch.args);
    const CStrings envp(environmentFor(launch));
    // Entered a folder at a time, so that a folder deeper than the system
    // can name at once is entered too.
    const QByteArray workDir = fileNameBytes(launch.workDir);
    // "/tmp//a" becomes "/", "tmp", "a"; a relative folder starts from the current one.
    const CStrings workDirSteps(
        (workDir.startsWith('/') ? QStringList{QStringLiteral("/")} : QStringList()) +
        fileNameFromBytes(workDir).split(QLatin1Char('/'), Qt::SkipEmptyParts));
    const QByteArray input = QFile::encodeName(launch.standardInput);
    const QByteArray output = QFile::encodeName(launch.standardOutput);
    const bool captureOut = launch.standardOutput.isEmpty();
    const std::vector<int> closed(launch.closedDescriptors.begin(), launch.closedDescriptors.end());
    const std::vector<int> ignored(launch.ignoredSignals.begin(), launch.ignoredSignals.end());

    int outPipe[2] = {-1, -1}, errPipe[2];
    if (captureOut && pipe(outPipe) != 0)
        return run;
    if (launch.errorOnTerminal) {
        // errPipe[0] is the terminal's master side, errPipe[1] its slave.
        if (openpty(&errPipe[0], &errPipe[1], nullptr, nullptr, nullptr) != 0)
            return run;
        termios raw{};
        tcgetattr(errPipe[1], &raw);
        cfmakeraw(&raw);
        tcsetattr(errPipe[1], TCSANOW, &raw);
    } else if (pipe(errPipe) != 0) {
        return run;
    }
    const pid_t child = fork();
    if (child < 0)
        return run;
    if (child == 0) {
        // Only async-signal-safe calls from here on. The renderer starts as
        // from a terminal, whatever the test run ignores, unless told otherwise.
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signal, SIG_DFL);
        // Unlike a handler, an ignored signal stays ignored across execve.
        for (const int signal : ignored)
            std::signal(signal, SIG_IGN);
        // Opened before the folder changes, so relative names are taken from the test's own
        // folder.
        const int in = open(input.constData(), O_RDONLY);
        const int out = captureOut ? outPipe[1] : open(output.constData(), O_WRONLY);
        if (in < 0 || out < 0)
            _exit(126);
        // Stops short of the null pointer that ends the list.
        for (size_t step = 0; step + 1 < workDirSteps.pointers.size(); ++step) {
            if (chdir(workDirSteps.pointers[step]) != 0)
                _exit(126);
        }
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        // Comes after the dup2 calls, which would open these descriptors again.
        for (const int fd : closed)
            close(fd);
        execve(argv.pointers[0], argv.pointers.data(), envp.pointers.data());
        _exit(127);
    }

    // While the parent held a write end, reading would never reach the end of the stream and each
    // run would last until its timeout.
    close(errPipe[1]);
    if (captureOut)
        close(outPipe[1]);
    if (launch.whileRunning)
        launch.whileRunning(child);
    using Clock = std::chrono::steady_clock;
    // Set after whileRunning returns, so time spent there does not count.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(launch.timeoutMs);
    QByteArray err;
    std::vector<pollfd> streams = {{errPipe[0], POLLIN, 0}};
    if (captureOut)
        streams.push_back({outPipe[0], POLLIN, 0});
    bool timedOut = false;
    while (!streams.empty()) {
        // Worked out anew each round, so neither output nor an interrupted poll extends the
        // deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        const int events =
            left.count() > 0 ? poll(streams.data(), streams.size(), int(left.count())) : 0;
        if (events < 0 && errno == EINTR)
            continue;
        if (events <= 0) {
            timedOut = true;
            kill(child, SIGKILL);
            break;
        }
        // Backwards, so that erasing a stream does not shift those still to be visited.
        for (size_t i = streams.size(); i-- > 0;) {
            if (streams[i].revents == 0)
                continue;
            char buffer[65536];
            const ssize_t n = read(streams[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (streams[i].fd == errPipe[0] ? err : run.out).append(buffer, n);
            } else {
                // A pipe ends with 0, a terminal whose other side is closed with an error; both
                // end the stream.
                close(streams[i].fd);
                streams.erase(streams.begin() + std::ptrdiff_t(i));
            }
        }
    }
    for (const pollfd& p : streams)
        close(p.fd);

    int status = 0;
    rusage usage{};
    // Also reaps a child just killed, whose exit code then stays -1.
    wait4(child, &status, 0, &usage);
    run.finished = !timedOut;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = QString::fromLocal8Bit(err);
    run.peakBytes = qint64(usage.ru_maxrss) * 1024; // Linux counts kilobytes
    return run;
}

} // namespace quill::test
