#include "ErrorDisplay.h"

#include "Failure.h"
#include "Messages.h"

namespace quill {

void runHandler(UserDialogs& dialogs, const std::function<void()>& handler)
{
    QString message;
    try {
        handler();
        return;
    } catch (...) {
        message = currentFailureMessage();
    }
    // The box is shown after the exception is gone, so its modal loop does not
    // run with a live exception in flight.
    dialogs.showError(msg::withClosingDot(message));
}

} // namespace quill
