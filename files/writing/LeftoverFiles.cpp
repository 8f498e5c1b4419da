/*
 * Tags names with the process number, and later parses that number back to ask the system whether
 * its process still runs.
 */
#include "LeftoverFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <unistd.h>

namespace quill {

QByteArray processTaggedPrefix(const QByteArray& prefix)
{
    return prefix + QByteArray::number(qint64(::getpid())) + '-';
}

bool leftByEndedProcess(const QByteArray& name, const QByteArray& prefix, bool ownNameInUse)
{
    if (!name.startsWith(prefix))
        return false;
    const qsizetype dash = name.indexOf('-', prefix.size());
    // Covers a missing dash (-1) as well as an empty number.
    if (dash <= prefix.size())
        return false;
    qint64 pid = 0;
    for (qsizetype i = prefix.size(); i < dash; ++i) {
        const char digit = name[i];
        // The size check comes before the multiplication, so pid never exceeds 2147483649 and
        // cannot overflow; the exact limit is tested after the loop.
        if (digit < '0' || digit > '9' || pid > qint64(INT32_MAX) / 10)
            return false;
        pid = pid * 10 + (digit - '0');
    }
    if (pid <= 0 || pid > qint64(INT32_MAX))
        return false;
    if (pid == qint64(::getpid()))
        return !ownNameInUse;
    // A process of another user answers EPERM: it runs.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace quill
