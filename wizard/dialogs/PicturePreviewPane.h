#pragma once

#include "Surface.h"

#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QToolButton;

namespace quill {

// The picture dialogs' preview pane: the selected file decoded by the
// program's own opener and drawn scaled to fit, proportions kept, under the
// label " (WxH)"; for anything that cannot be shown the label reads
// "Picture:" and the pane "(None)". The button with the hint "Preview" shows
// the picture at full size in a window of its own.
class PicturePreviewPane : public QWidget {
    Q_OBJECT
public:
    explicit PicturePreviewPane(QWidget* parent = nullptr);

    // Shows the file at `path`; an empty path, a folder or a file that does
    // not decode shows "(None)".
    void showFile(const QString& path);

    QString captionText() const;
    // "(None)" when no picture is shown, else empty.
    QString imageText() const;
    // The size the picture is drawn at in the pane; empty when none is.
    QSize shownSize() const;
    QToolButton* previewButton() const { return previewButton_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPreviewWindow();
    void redrawImage();

    QLabel* caption_ = nullptr;
    QLabel* image_ = nullptr;
    QToolButton* previewButton_ = nullptr;
    std::optional<Surface> picture_;
};

} // namespace quill
