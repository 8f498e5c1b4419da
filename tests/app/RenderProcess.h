#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace quill::test {

// How to start the built quillbox-render.
struct RenderLaunch {
    QStringList args;
    QString workDir;
    QString standardInput = QStringLiteral("/dev/null"); // a file to read from
    QString standardOutput;                              // a file to write to; empty: captured
    // Changes to the test's environment: a value sets the variable, nothing
    // removes it. DISPLAY and WAYLAND_DISPLAY are always removed.
    QMap<QString, std::optional<QString>> environment;
    // Standard error on a pseudo-terminal (in raw mode, so that its bytes
    // arrive unchanged) instead of a pipe.
    bool errorOnTerminal = false;
    // Standard descriptors (0, 1, 2) the renderer starts without, as after
    // "2>&-" in a shell.
    QList<int> closedDescriptors;
    // Signals the renderer starts with ignored, as under nohup.
    QList<int> ignoredSignals;
    // Runs once the renderer is started, with its process id, before its
    // output is collected: to signal it or to serve a pipe it writes to.
    std::function<void(pid_t)> whileRunning;
    int timeoutMs = 30000;
};

// How it ended.
struct RenderRun {
    bool finished = false; // false when it was killed for running too long
    int exitCode = -1;     // -1 when it did not exit normally
    QByteArray out;        // standard output, byte for byte, when captured
    QString err;
    qint64 peakBytes = 0; // the process's peak resident memory
};

// Runs the renderer as a child of its own, so that its peak memory is known,
// and kills it once it runs past the timeout.
RenderRun runRenderProcess(const RenderLaunch& launch);

} // namespace quill::test
