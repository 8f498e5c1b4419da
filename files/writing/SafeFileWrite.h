#pragma once

#include "ReplacementBatch.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>

namespace quill {

// Fills the device with a file's bytes; false as soon as the device takes
// fewer bytes than given.
using FileBody = std::function<bool(QIODevice&)>;

// A file's bytes: how many there are, known before any is written so that
// the room for them can be reserved, and the body that writes exactly those.
struct FileContent {
    qint64 size = 0;
    FileBody write;
};

// Bytes already in memory as a file's content.
FileContent contentOfBytes(const QByteArray& bytes);

// What a save that succeeded has to tell besides, a line each: the earlier
// file's extended attributes that its replacement could not take over
// (msg::extendedAttributesNotKept). Empty for most saves.
using SaveNotes = QStringList;

// Writes a file where the user named it, as a careful desktop tool does:
// - a name that exists and is not a regular file (a device, a pipe) is
//   opened and written as it is, never replaced, so a null device takes the
//   bytes and the system's device stays in place;
// - a regular file with more than one hard link, or one whose folder takes no
//   new file (permission denied, a read-only file system), is written again in
//   place: every link shows the new bytes, and owner and mode stay. The room
//   for the new content is reserved first, so that a full disk fails before
//   any earlier byte changes; then the new bytes go over the old ones and the
//   file is cut to their length. Saves writing one file in place take turns
//   (an advisory lock, waited for up to 10 s, then msg::cannotWriteFile with
//   msg::fileLockedByAnotherWriter), and an ending signal waits for such a
//   write to finish (TemporaryFiles.h);
// - any other regular file, and a new one, is written to a temporary file in
//   the same folder that takes the name only once everything is written; the
//   replaced file's mode, owner and group (as far as the system allows) and
//   its extended attributes (access control lists among them) carry over,
//   and a failed write leaves the earlier file as it was. Attributes that
//   cannot be carried over are told in the notes; the save stands. The temporary
//   file has no name until then where the file system allows (UnnamedFile.h),
//   otherwise it is a hidden file listed in TemporaryFiles.h. A new file
//   never replaces one that appeared meanwhile. Only a file that replaces
//   another is synced to the disk before it takes the name.
// Any other failure to make the temporary file fails the save and leaves the
// earlier file as it was. An existing regular file that cannot be written is
// refused whichever way it would be written, with the system's reason. A
// symbolic link is followed to the file it names, also one that does not
// exist yet, so the link stays a link.
// Throws "Cannot create file "%s". %s" (the system's reason, trimmed by
// trimmedSystemReason) when the file cannot be made or take its name, and
// msg::cannotWriteFile when the bytes cannot be written; in place, once the
// earlier bytes were written over, msg::cannotWriteFileContentLost.
SaveNotes writeFileSafely(const QString& path, const FileContent& content);

// The same for one file of a run that saves many: a file that replaces
// another by a temporary file is handed to `batch` once its bytes are
// written, unsynced and without its name; the batch makes it durable
// together with others and only then gives it the name, telling `outcome`
// how it ended (ReplacementBatch.h). Any other file is written as
// writeFileSafely writes it, and `outcome` is told here that it was, in the
// same naming window as its name was taken (TemporaryFiles.h). Throws as
// writeFileSafely for any failure before the hand-over, and then `outcome`
// is never told. Returns the save's notes.
SaveNotes writeFileSafely(const QString& path, const FileContent& content, ReplacementBatch& batch,
                          ReplacementBatch::Outcome outcome);

// Writes to a descriptor that is already open, such as standard output.
// Throws msg::cannotWriteStream, with the system's reason, when it takes
// fewer bytes than given.
void writeToDescriptor(int fd, const FileBody& write);

} // namespace quill
