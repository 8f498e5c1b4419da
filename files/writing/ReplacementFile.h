#pragma once

#include "FileDescriptor.h"
#include "SafeFileWrite.h"

#include <QByteArray>
#include <QString>
#include <sys/stat.h>

namespace quill {

// A file that takes its target's name only once it is whole, made in the
// target's folder: unnamed where the file system allows (UnnamedFile.h), a
// listed hidden file elsewhere (TemporaryFiles.h), which goes again unless it
// took the name. Either way nothing of it outlives the process before then.
class ReplacementFile {
public:
    // `path` is the name as the user gave it, for messages; `target` the file
    // it names (links followed), `folder` the target's folder with its last
    // '/'. `replacesAFile` tells whether a file of that name exists.
    ReplacementFile(const QString& path, const QByteArray& target, const QByteArray& folder,
                    bool replacesAFile);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Makes the file: 0, or the system's error number. A file that replaces
    // another is readable by no one else until it has that one's mode; a new
    // one gets the usual mode for the user's umask.
    int create();

    // The replaced file's owner, group and mode, as far as the system allows.
    void takeOverAttributes(const struct stat& replaced);

    // Throws msg::cannotWriteFile when the bytes cannot be written.
    void write(const FileContent& content);

    // Starts writing the file's bytes to the disk and returns without
    // waiting for them, so that a sync later has less left to wait for. It
    // makes nothing durable and may do nothing at all.
    void startWritingBack();

    // Drops the cached pages of the file this one is to replace. Freeing them
    // is most of what renaming over a file costs, and a batch renames a whole
    // group at once, last of all at the run's end; dropped while the covers
    // are still being made, they cost nothing there. Changes no bytes.
    void dropReplacedPages() const;

    // Syncs the file's bytes to the disk on their own. A file system that
    // cannot sync (EINVAL) has nothing to lose here. Throws
    // msg::cannotWriteFile.
    void makeDurable();

    // Puts the file in the target's place, as it is: a replacement must be
    // durable first (makeDurable, or a sync of its whole file system), so
    // that a crash cannot leave the name with neither the old bytes nor the
    // new. Throws msg::cannotCreateFile when it cannot take the name,
    // msg::cannotWriteFile when closing reports a failed write.
    void takeName();

    const QString& path() const { return path_; }
    int descriptor() const { return file_.get(); }
    bool replacesAFile() const { return replacesAFile_; }

private:
    const QString path_;
    const QByteArray target_;
    const QByteArray folder_;
    const bool replacesAFile_;
    FileDescriptor file_;
    QByteArray hiddenName_;
};

} // namespace quill
