#pragma once

#include <QFileDialog>

namespace quill {

class PicturePreviewPane;

// Qt's own (non-native) file dialog set up for pictures: the seven picture
// file types with the first selected, the platform's default title, any
// typed name accepted (the caller checks that it exists), and a preview
// pane for the selected file. The save dialog asks before an existing file is
// replaced (in Qt's own words, Russian with the window) and keeps the typed
// name when another file type is chosen.
class PictureFileDialog : public QFileDialog {
    Q_OBJECT
public:
    PictureFileDialog(QWidget* parent, QFileDialog::AcceptMode mode);

    PicturePreviewPane* previewPane() const { return preview_; }

private:
    void applyFileTypePatterns();
    void addPreviewPane();

    PicturePreviewPane* preview_ = nullptr;
    QString nameBeforeTypeChange_;
};

} // namespace quill
