#include "ErrorDisplay.h"

#include "Failure.h"
#include "Messages.h"

#include <new>

namespace quill {

QString outOfMemoryMessage()
{
    return QStringLiteral("Out of memory");
}
QString unknownFailureMessage()
{
    return QStringLiteral("Unknown failure");
}

void runHandler(UserDialogs& dialogs, const std::function<void()>& handler)
{
    QString message;
    try {
        handler();
        return;
    } catch (const Failure& failure) {
        message = failure.message();
    } catch (const std::bad_alloc&) {
        message = outOfMemoryMessage();
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = unknownFailureMessage();
    }
    // The box is shown after the exception is gone, so its modal loop does not
    // run with a live exception in flight.
    dialogs.showError(msg::withClosingDot(message));
}

} // namespace quill
