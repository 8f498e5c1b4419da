/*
 * Turns an error number into the Failure a save throws, naming the user's path and the system's
 * reason.
 */
#include "SaveFailures.h"

#include "Failure.h"
#include "Messages.h"
#include "SystemReason.h"

namespace quill {

void failToCreate(const QString& path, int error)
{
    throw Failure(msg::cannotCreateFile(path, systemReason(error)));
}

void failToWrite(const QString& path, int error)
{
    throw Failure(msg::cannotWriteFile(path, systemReason(error)));
}

} // namespace quill
