#pragma once

#include "Dialogs.h"

#include <QString>
#include <functional>

namespace quill {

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
