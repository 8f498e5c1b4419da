#pragma once

#include <QFileDialog>
#include <functional>

namespace quill {

class PicturePreviewPane;

// Qt's own (non-native) file dialog set up for pictures: the platform's
// default title, any typed name accepted (the caller checks that it
// exists), and a preview pane for the selected file.
//
// The open dialog offers the picture file types with the first selected.
// The save dialog offers the formats a cover is written in (coverFileTypes),
// BMP first; choosing one puts its extension on the name. Before it takes a
// name it asks its check, shows a refusal in the failure box and stays open;
// then it asks before an existing file is replaced (in Qt's own words,
// Russian with the window).
class PictureFileDialog : public QFileDialog {
    Q_OBJECT
public:
    PictureFileDialog(QWidget* parent, QFileDialog::AcceptMode mode);

    PicturePreviewPane* previewPane() const { return preview_; }

    // Why a name cannot be taken, an empty text when it can.
    using NameCheck = std::function<QString(const QString& path)>;
    void setNameCheck(NameCheck check) { check_ = std::move(check); }

    // Puts `name` in the file-name box with the extension of the file type
    // chosen (withExtensionOfFileType).
    void proposeName(const QString& name);

    void accept() override;

private:
    void applyFileTypePatterns();
    void addPreviewPane();

    PicturePreviewPane* preview_ = nullptr;
    QString nameBeforeTypeChange_;
    NameCheck check_;
};

} // namespace quill
