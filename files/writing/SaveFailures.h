#pragma once

#include <QString>

// The failures of a save, each with the system's reason for `error`
// (systemReason).
namespace quill {

// The file cannot be made or cannot take its name: msg::cannotCreateFile.
[[noreturn]] void failToCreate(const QString& path, int error);

// Its bytes cannot be written or made durable: msg::cannotWriteFile.
[[noreturn]] void failToWrite(const QString& path, int error);

} // namespace quill
