#pragma once

#include "Surface.h"

#include <QImage>
#include <QRect>
#include <QWidget>

namespace quill {

// The largest rectangle of the picture's proportions that fits inside `box`,
// enlarging or reducing, centred in it. The side that does not fill the box
// is truncated to whole pixels; an empty picture or box gives an empty rectangle.
QRect fitInside(QSize picture, QSize box);

// A picture view that shows its picture scaled to fit inside the view,
// keeping the proportions, centred; the rest of the view is transparent.
class FittedPictureView : public QWidget {
    Q_OBJECT
public:
    explicit FittedPictureView(QWidget* parent);

    void setPicture(const QImage& picture);
    QSize pictureSize() const { return QSize(picture_.width(), picture_.height()); }
    // Where the picture is shown in the view at its current size.
    QRect fittedRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Surface picture_;
    QImage fitted_;
};

} // namespace quill
