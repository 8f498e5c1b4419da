/*
 * Turns termination signals into an ordinary window close: the handler writes a byte to a pipe,
 * the notifier wakes the event loop, and the slot there cancels dialogs and closes the window. The
 * handlers are installed last, when the pipe is ready for them.
 */
#include "CloseOnSignals.h"

#include "MainWindow.h"

#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quill {
namespace {

int signalPipe[2] = {-1, -1};

extern "C" void noteTerminationSignal(int)
{
    // The interrupted code may be about to read errno, so write must not leave its own value
    // there.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a request to close.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

void closeOnTerminationSignals(MainWindow& window)
{
    // Non-blocking, so that a full pipe cannot hang the handler and the draining loop below ends
    // once the pipe is empty.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char bytes[16];
        while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        // An open dialog is cancelled first, as its own close box would.
        for (int open = 0; open < 16; ++open) {
            // Nested dialogs close from the innermost outwards; the limit of 16 ends the loop if
            // one refuses to close.
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal == &window)
                break;
            modal->close();
        }
        window.closeWithoutAsking();
    });
    struct sigaction action {};
    action.sa_handler = noteTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace quill
