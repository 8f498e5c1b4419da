#pragma once

#include "Dialogs.h"

#include <QString>
#include <functional>

namespace quill {

enum class OpenOutcome {
    Cancelled, // the dialog was cancelled: nothing changed
    Missing,   // no such file (or a folder): only the kept path changed
    Opened,    // the picture holds the file's pixels
};

// The work of the "Открыть изображение" button, in this order: ask for a
// file; keep the returned full path in `keptPath` (also when the file turns
// out to be missing); for a regular file, run `open` with its path. The
// window opens it into the composer's images there (Composer::openPicture
// over openPictureFile), so a file that cannot be decoded throws its Failure
// from `open`. The window enables "Далее >" and sets its title
// (titleForPath) after Opened.
OpenOutcome openChosenPicture(UserDialogs& dialogs, QString& keptPath,
                              const std::function<void(const QString& path)>& open);

// The window's title line for an opened file: "Мастер создания обложек: "
// followed by the file's name (fileNameOf).
QString titleForPath(const QString& path);

} // namespace quill
