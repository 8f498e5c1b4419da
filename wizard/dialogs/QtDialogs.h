#pragma once

#include "Dialogs.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace quill {

class PictureFileDialog;

// The program's dialogs on Qt's own (non-native) widgets, modal over
// `parent`. The open and save dialogs live as long as this object, so each
// keeps the file type chosen last; the open dialog offers the path it
// returned last again, and the save dialog opens in the folder the user
// chose in it last.
class QtDialogs : public UserDialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr);
    ~QtDialogs() override;

    // The window the dialogs are modal to, for when the dialogs are made
    // before the window.
    void setParentWindow(QWidget* window);

    std::optional<QString> openPicture() override;
    void rememberOpenedPicture(const QString& path) override;
    std::optional<QString> savePicture(const QString& folder, const QString& proposedName,
                                       const SaveNameCheck& check) override;
    std::optional<ColorRef> pickColor(ColorRef initial) override;
    void showError(const QString& text) override;
    void showNote(const QString& text) override;
    bool askYesOrNo(const QString& question) override;

private:
    QWidget* parent_;
    // Children of `parent`: whichever goes first, the other does not delete
    // them twice.
    QPointer<PictureFileDialog> open_;
    QPointer<PictureFileDialog> save_;
    QString lastOpened_;
    // The folder the user last chose in the save dialog; none yet.
    QString saveFolder_;
};

} // namespace quill
