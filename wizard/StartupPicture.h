#pragma once

#include <QStringList>

namespace quill {

class WizardRun;

// "quillbox PICTURE", the way file managers start the program to open a
// picture: PICTURE, the first argument after the program's name, is opened as
// if the open dialog had returned it (WizardRun::openGivenPicture) once the
// event loop runs, so that the window is up when a failure shows in the
// error box. Further arguments are not used; without one nothing happens.
void openPictureNamedIn(const QStringList& arguments, WizardRun& run);

} // namespace quill
