/*
 * Queues the opening of the picture named in the arguments and runs it under the error display.
 */
#include "StartupPicture.h"

#include "ErrorDisplay.h"
#include "WizardRun.h"

#include <QTimer>

namespace quill {

void openPictureNamedIn(const QStringList& arguments, WizardRun& run)
{
    if (arguments.size() < 2)
        return;
    const QString path = arguments.at(1);
    // The window is the timer's context, so the queued opening is dropped if the window is
    // destroyed first.
    QTimer::singleShot(0, &run.window(), [&run, path] {
        runHandler(run.window().dialogs(), [&] { run.openGivenPicture(path); });
    });
}

} // namespace quill
