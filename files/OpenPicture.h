#pragma once

#include "Dialogs.h"
#include "ImageRecord.h"

#include <QString>

namespace quill {

enum class OpenOutcome {
    Cancelled, // the dialog was cancelled: nothing changed
    Missing,   // no such file (or a folder): only the kept path changed
    Opened,    // the picture holds the file's pixels
};

// The work of the "Открыть изображение" button, in this order: ask for a
// file; keep the returned full path in `keptPath` (also when the file turns
// out to be missing); give `picture` and then `cover` new white 800 × 600
// bitmaps; decode the file into the picture. Only the two Bitmap fields
// change: rows, placement and text stay as they were, for the caller to
// update. A file that cannot be decoded throws its Failure, leaving both
// images white 800 × 600. The window enables "Далее >" and sets its title
// (titleForPath) after Opened.
OpenOutcome openPictureInto(UserDialogs& dialogs, QString& keptPath, tImg& picture, tImg& cover);

// The window's title line for an opened file: "Мастер создания обложек: "
// followed by the file's name (fileNameOf).
QString titleForPath(const QString& path);

} // namespace quill
