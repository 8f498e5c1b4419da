#pragma once

#include "Color.h"

#include <QString>
#include <optional>

namespace quill {

// The modal dialogs that the handlers use, behind one interface so that
// every handler can run headless: the window uses Qt's dialogs, the tests a
// scripted implementation.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // The open-picture dialog: the chosen full path, or nothing on cancel.
    virtual std::optional<QString> openPicture() = 0;
    // A picture opened without the open dialog (named on the command line or
    // dropped on the window): the dialog offers it next time, as if it had
    // returned it.
    virtual void rememberOpenedPicture(const QString& path) { (void)path; }
    // The save-picture dialog with `proposedName` in its file-name box.
    virtual std::optional<QString> savePicture(const QString& proposedName) = 0;
    // The colour dialog starting at `initial`: the chosen colour, or nothing on cancel.
    virtual std::optional<ColorRef> pickColor(ColorRef initial) = 0;
    // The failure box titled "Quillbox"; `text` is already the shown text
    // (closing "." applied).
    virtual void showError(const QString& text) = 0;
    // The same box with the information icon, for what a step that succeeded
    // has to tell besides (a save's notes); `text` as it is to be shown.
    virtual void showNote(const QString& text) = 0;
};

} // namespace quill
