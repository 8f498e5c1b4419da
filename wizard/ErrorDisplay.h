#pragma once

#include "Dialogs.h"

#include <QObject>
#include <functional>
#include <type_traits>

namespace quill {

// Runs one event handler. A failure that leaves it ends it where it was
// (whatever it changed before stays changed) and is shown through
// `dialogs.showError` with the closing "." rule applied; then control returns
// to the caller, the event loop, which goes on. The text shown is
// currentFailureMessage()'s.
// No exception leaves this function except one thrown by showError itself.
void runHandler(UserDialogs& dialogs, const std::function<void()>& handler);

// Connects `signal` of `sender` to `handler` run through runHandler, so that no
// exception crosses Qt's event loop. The handler receives the signal's
// arguments when it accepts them, and nothing otherwise.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection connectHandler(const Sender* sender, Signal signal, const QObject* context,
                                       UserDialogs& dialogs, Handler handler)
{
    return QObject::connect(sender, signal, context, [&dialogs, handler](auto... args) {
        runHandler(dialogs, [&] {
            if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>)
                handler(args...);
            else
                handler();
        });
    });
}

} // namespace quill
