#pragma once

#include <cerrno>

namespace quill {

// Calls `call` (a system call that returns 0 or -1 with errno) again for as
// long as a signal interrupts it: on network and FUSE file systems a signal
// can cut a sync, a rename or a link short, and that is no failure of the
// save. Returns what the last call returned.
template <typename Call> int retriedWhileInterrupted(Call call)
{
    int result = 0;
    do
        result = call();
    while (result != 0 && errno == EINTR);
    return result;
}

} // namespace quill
