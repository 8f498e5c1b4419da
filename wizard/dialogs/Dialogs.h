#pragma once

#include "Color.h"

#include <QString>
#include <functional>
#include <optional>

namespace quill {

// The modal dialogs that the handlers use, behind one interface so that
// every handler can run headless: the window uses Qt's dialogs, the tests a
// scripted implementation.
class UserDialogs {
public:
    // Why a file name chosen in the save dialog cannot be taken, in the
    // user's words; an empty text for a name that can.
    using SaveNameCheck = std::function<QString(const QString& path)>;

    virtual ~UserDialogs() = default;

    // The open-picture dialog: the chosen full path, or nothing on cancel.
    virtual std::optional<QString> openPicture() = 0;
    // A picture opened without the open dialog (named on the command line or
    // dropped on the window): the dialog offers it next time, as if it had
    // returned it.
    virtual void rememberOpenedPicture(const QString& path) { (void)path; }
    // The save-picture dialog with `proposedName` in its file-name box. It
    // opens in `folder` until the user has chosen a folder in it, then in the
    // folder chosen last, whether that save was made, failed or was
    // cancelled. A name that `check` refuses is not returned: the refusal is
    // shown over the dialog, which stays open. The chosen full path, or
    // nothing on cancel.
    virtual std::optional<QString> savePicture(const QString& folder, const QString& proposedName,
                                               const SaveNameCheck& check) = 0;
    // The colour dialog starting at `initial`: the chosen colour, or nothing on cancel.
    virtual std::optional<ColorRef> pickColor(ColorRef initial) = 0;
    // The failure box titled "Quillbox"; `text` is already the shown text
    // (closing "." applied).
    virtual void showError(const QString& text) = 0;
    // The same box with the information icon, for what a step that succeeded
    // has to tell besides (a save's notes); `text` as it is to be shown.
    virtual void showNote(const QString& text) = 0;
    // A question titled "Quillbox" with the answers yes and no, no being
    // the one Enter and Escape give: whether the user answered yes.
    virtual bool askYesOrNo(const QString& question) = 0;
};

} // namespace quill
