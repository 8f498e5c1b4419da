#pragma once

#include "Dialogs.h"
#include "Surface.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace quill {

// Decodes a picture file into a 24-bit surface; the one way every caller
// opens a picture. Only a regular file is read, and no more of it than any
// picture within the bitmap limit could use (readPictureBytes). Every file
// gets the JPEG attempt first, whatever its name; when that fails the file
// is read as a Windows bitmap, whose failure is the one reported. A file of
// 0 bytes is an empty picture. Throws Failure with the message the user sees:
// "Cannot open file "%s". %s" (also "... Not a regular file"), "Picture file
// is too large: ...", "Stream read error", "Bitmap image is not valid" or
// "Bitmap of W × H pixels is too large".
Surface openPictureFile(const QString& path);

// The same for a picture read from an open descriptor such as standard
// input, with the same bound (readPictureStream).
Surface openPictureStream(int fd);

// The same decoding for a file's whole contents already in memory, with the
// same failures except the reading ones.
Surface openPictureBytes(const QByteArray& data);

enum class OpenOutcome {
    Cancelled, // the dialog was cancelled: nothing changed
    Missing,   // no such file (or a folder): nothing changed
    Opened,    // the picture holds the file's pixels
};

// The work of the "Открыть изображение" button, in this order: ask for a
// file; for a regular file, run `open` with its path; once that has returned,
// keep the path in `keptPath`, which names the next cover. The window opens
// it into the composer's images there (Composer::openPicture over
// openPictureFile), so a file that cannot be decoded throws its Failure from
// `open` and, like a missing file, changes nothing. The window enables
// "Далее >" and sets its title (titleForPath) after Opened.
OpenOutcome openChosenPicture(UserDialogs& dialogs, QString& keptPath,
                              const std::function<void(const QString& path)>& open);

} // namespace quill
