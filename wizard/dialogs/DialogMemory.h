#pragma once

#include <QString>

namespace quill {

// Qt's own dialogs remember their custom colours, last folders and layout in
// the user's "QtProject" settings file. The program keeps nothing between
// runs, so from the first call on those settings go to a folder of this run
// that is removed when the program ends. Its name carries the process's
// number (LeftoverFiles.h): the folders of earlier runs that were killed
// before they could remove theirs are removed here. Returns that folder, or
// an empty text when no folder could be made (the settings then stay where
// Qt keeps them).
QString keepDialogMemoryForThisRun();

// Removes from `temporaryFolder` the folders for dialog memory of earlier
// runs whose processes no longer run, as far as they are this user's.
void removeLeftoverDialogMemory(const QString& temporaryFolder);

} // namespace quill
