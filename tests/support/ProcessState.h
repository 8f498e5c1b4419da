#pragma once

#include <QString>
#include <sys/types.h>

namespace quill::test {

// Whether some thread of process `pid` sleeps in open(): a FIFO's writer
// waiting for its reader, or a reader for its writer. A thread woken from
// there runs again at once, so after whatever could have woken it, this
// tells whether anything did.
bool sleepsInOpen(pid_t pid);

// Waits until `pid` sleeps in open(); false when it does not within
// `timeoutMs` (it ended, or never got that far).
bool waitUntilSleepingInOpen(pid_t pid, int timeoutMs = 20000);

// What descriptor `fd` of process `pid` stands for ("/dev/null",
// "pipe:[…]"); empty when it is closed.
QString descriptorTarget(pid_t pid, int fd);

} // namespace quill::test
