#pragma once

#include "Surface.h"

#include <QImage>
#include <QWidget>

namespace quill {

// The preview: a picture view holding an image that always has the view's
// current size, shown unscaled. It reports mouse presses, moves and releases
// with the position relative to its top-left corner. After a press it keeps
// receiving moves and the release even outside itself, so positions can be
// negative or beyond its size.
class PreviewView : public QWidget {
    Q_OBJECT
public:
    explicit PreviewView(QWidget* parent);

    // The image to draw into. It follows the view's size, also while the view
    // is hidden; after a resize it keeps the pixels of the area common to both
    // sizes and the rest is black until the next drawing.
    QImage& image();

    // Draws the whole cover scaled into image() and repaints the view at
    // once. On a screen of more than one device pixel per pixel the view is
    // painted from the cover at the screen's own resolution, not from
    // image() enlarged.
    void drawFrom(const Surface& cover);

signals:
    void mousePressed(int x, int y, Qt::MouseButton button);
    // `buttons`: those held during the move.
    void mouseMoved(int x, int y, Qt::MouseButtons buttons);
    void mouseReleased(int x, int y, Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The size of the view in device pixels, with its ratio.
    QSize deviceSize() const;

    QImage image_;
    // The cover at the screen's resolution, where that is finer than image_.
    QImage deviceImage_;
    // The image in the 32-bit format the window's surfaces draw from directly,
    // kept between paints so that a repaint allocates nothing and the toolkit
    // converts nothing.
    QImage display_;
};

} // namespace quill
