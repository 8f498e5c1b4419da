/*
 * Runs each dialog modally and turns a cancel into an empty result. The two file dialogs are made
 * at first use and kept, while the colour dialog and the boxes are made anew for each call.
 * lastOpened_ and saveFolder_ carry the user's choices from one call to the next.
 */
#include "QtDialogs.h"

#include "ColorPicker.h"
#include "ErrorBox.h"
#include "ModalRun.h"
#include "PictureFileDialog.h"

#include <QFileInfo>

namespace quill {
namespace {

std::optional<QString> chosenFile(QFileDialog& dialog)
{
    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

} // namespace

QtDialogs::QtDialogs(QWidget* parent) : parent_(parent) {}

QtDialogs::~QtDialogs()
{
    delete open_.data();
    delete save_.data();
}

void QtDialogs::setParentWindow(QWidget* window)
{
    parent_ = window;
    // The flags are passed along because setParent without them would clear the window flag and
    // embed the dialog in the window.
    for (QFileDialog* dialog : {static_cast<QFileDialog*>(open_), static_cast<QFileDialog*>(save_)})
        if (dialog != nullptr)
            dialog->setParent(window, dialog->windowFlags());
}

std::optional<QString> QtDialogs::openPicture()
{
    if (!open_)
        open_ = new PictureFileDialog(parent_, QFileDialog::AcceptOpen);
    // Selected again on each call, since a cancelled run may have left the kept dialog in another
    // folder.
    if (!lastOpened_.isEmpty())
        open_->selectFile(lastOpened_);
    std::optional<QString> chosen = chosenFile(*open_);
    if (chosen)
        lastOpened_ = *chosen;
    return chosen;
}

void QtDialogs::rememberOpenedPicture(const QString& path)
{
    lastOpened_ = path;
}

std::optional<QString> QtDialogs::savePicture(const QString& folder, const QString& proposedName,
                                              const SaveNameCheck& check)
{
    if (!save_)
        save_ = new PictureFileDialog(parent_, QFileDialog::AcceptSave);
    // The dialog outlives the call, so the check of the previous save has to be replaced.
    save_->setNameCheck(check);
    const QString start = saveFolder_.isEmpty() ? folder : saveFolder_;
    if (!start.isEmpty())
        save_->setDirectory(start);
    // Read back before the run, to tell afterwards whether the user moved. A cancel after going
    // from /a to /b keeps /b; a cancel without moving leaves saveFolder_ as it was, so while that
    // is empty the caller's folder still applies.
    const QString shownFirst = save_->directory().absolutePath();
    save_->proposeName(proposedName);
    std::optional<QString> chosen = chosenFile(*save_);
    // The folder of the name taken, also where writing there fails; without
    // one, the folder the user went to, also for a cancel.
    const QString chosenFolder = chosen ? QFileInfo(*chosen).absolutePath() : QString();
    if (!chosenFolder.isEmpty() && QFileInfo(chosenFolder).isDir())
        saveFolder_ = chosenFolder;
    else if (save_->directory().absolutePath() != shownFirst)
        saveFolder_ = save_->directory().absolutePath();
    return chosen;
}

std::optional<ColorRef> QtDialogs::pickColor(ColorRef initial)
{
    const std::unique_ptr<QColorDialog> dialog = makeColorDialog(parent_);
    dialog->setCurrentColor(toQColor(initial));
    if (runModal(*dialog) != QDialog::Accepted)
        return std::nullopt;
    return toColorRef(dialog->selectedColor());
}

void QtDialogs::showError(const QString& text)
{
    // The temporary box lives until the end of this statement, and so until runModal has returned.
    runModal(*makeErrorBox(parent_, text));
}

void QtDialogs::showNote(const QString& text)
{
    runModal(*makeNoteBox(parent_, text));
}

bool QtDialogs::askYesOrNo(const QString& question)
{
    // For a message box exec returns the button pressed, so anything but yes counts as no.
    return runModal(*makeQuestionBox(parent_, question)) == QMessageBox::Yes;
}

} // namespace quill
