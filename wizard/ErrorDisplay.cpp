#include "ErrorDisplay.h"

#include "Failure.h"
#include "Messages.h"

#include <new>

namespace quill {

void runHandler(UserDialogs& dialogs, const std::function<void()>& handler)
{
    QString message;
    try {
        handler();
        return;
    } catch (const Failure& failure) {
        message = failure.message();
    } catch (const std::bad_alloc&) {
        message = msg::outOfMemory();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = msg::unknownFailure();
    }
    // The box is shown after the exception is gone, so its modal loop does not
    // run with a live exception in flight.
    dialogs.showError(msg::withClosingDot(message));
}

} // namespace quill
