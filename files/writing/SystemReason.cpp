/*
 * Takes strerror's text for an error number and trims its end: "No space left. " becomes "No space
 * left".
 */
#include "SystemReason.h"

#include <cstring>

namespace quill {

QString trimmedSystemReason(QString reason)
{
    while (!reason.isEmpty() && (reason.back().isSpace() || reason.back() == u'.'))
        reason.chop(1);
    return reason;
}

QString systemReason(int error)
{
    return trimmedSystemReason(QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace quill
