// What the renderer inherits from whoever starts it: standard descriptors
// that are closed, and signals that are ignored, as under nohup.

#include "ProcessState.h"
#include "RenderFixtures.h"
#include "RenderProcess.h"

#include <QFile>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quill;
using namespace quill::test;

namespace {

// Everything written to the pipe `path` until its writer closes it, read
// without waiting for a writer that never comes.
QByteArray drainPipe(const QString& path, int timeoutMs = 20000)
{
    QByteArray bytes;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return bytes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) == 0)
            break;
        char buffer[65536];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            bytes.append(buffer, n);
        else if (n == 0 || errno != EAGAIN)
            break;
    }
    ::close(fd);
    return bytes;
}

class RenderEnvironment : public RenderInFolder {
protected:
    // The cover the pipe gets, as a file of its own.
    QByteArray coverAsAFile() const
    {
        const RenderRun run = render({"-o", "expected.bmp"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return readFile(path("expected.bmp"));
    }

    // A pipe as the output: the renderer waits in its open until the test reads.
    QString outputPipe() const
    {
        const QString pipe = path("pipe.bmp");
        EXPECT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        return pipe;
    }
};

} // namespace

TEST_F(RenderEnvironment, ClosedStandardDescriptorsAreOpenedOnTheNullDevice)
{
    // Started without them, the renderer would give the first files it opens
    // their numbers: a failure line for standard error would be written into a
    // cover. It is looked at while it waits in the open of its output, a pipe.
    const QByteArray expected = coverAsAFile();
    const QString pipe = outputPipe();
    for (const QList<int>& closed :
         {QList<int>{0}, QList<int>{1}, QList<int>{2}, QList<int>{0, 1, 2}}) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<int>(closed.begin(), closed.end())));
        bool waiting = false;
        QStringList descriptors;
        QByteArray cover;
        RenderLaunch launch;
        launch.closedDescriptors = closed;
        launch.whileRunning = [&](pid_t renderer) {
            waiting = waitUntilSleepingInOpen(renderer);
            for (const int fd : closed)
                descriptors << descriptorTarget(renderer, fd);
            cover = drainPipe(pipe);
        };
        const RenderRun run = render({"-o", "pipe.bmp"}, launch);
        EXPECT_TRUE(waiting);
        EXPECT_EQ(descriptors, QStringList(closed.size(), QStringLiteral("/dev/null")));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(cover == expected) << cover.size() << " bytes";
    }
}

TEST_F(RenderEnvironment, AHangupIgnoredFromTheStartEndsNothing)
{
    // Under nohup a hangup is no ending signal: it comes while the renderer
    // waits for the reader of its output, and every cover is written.
    const QByteArray expected = coverAsAFile();
    const QString pipe = outputPipe();
    writeFile(path("m.json"), R"([{"output": "pipe.bmp"}, {"output": "second.bmp"}])");
    struct Run {
        const char* what;
        QStringList args;
        QString err;
    };
    const Run runs[] = {
        {"a single cover", {"-o", "pipe.bmp"}, ""},
        {"a run of two", {"--jobs", "1", "--manifest", "m.json"}, "2 covers written, 0 failed\n"},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.what);
        QFile::remove(path("second.bmp"));
        bool waitingAfterHangup = false;
        QByteArray cover;
        RenderLaunch launch;
        launch.ignoredSignals = {SIGHUP};
        launch.whileRunning = [&](pid_t renderer) {
            if (waitUntilSleepingInOpen(renderer)) {
                ::kill(renderer, SIGHUP);
                waitingAfterHangup = sleepsInOpen(renderer);
            }
            cover = drainPipe(pipe);
        };
        const RenderRun run = render(r.args, launch);
        EXPECT_TRUE(waitingAfterHangup);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, r.err);
        EXPECT_TRUE(cover == expected) << cover.size() << " bytes";
    }
    EXPECT_TRUE(readFile(path("second.bmp")) == expected);
}
