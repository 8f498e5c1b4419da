#include "FittedPictureView.h"

#include <QPainter>

namespace quill {

QRect fitInside(QSize picture, QSize box)
{
    if (picture.isEmpty() || box.isEmpty())
        return QRect();
    const qint64 pw = picture.width(), ph = picture.height();
    const qint64 bw = box.width(), bh = box.height();
    qint64 w = bw, h = bh;
    if (pw * bh >= ph * bw)
        h = ph * bw / pw; // the width fills the box
    else
        w = pw * bh / ph; // the height fills the box
    return QRect(int((bw - w) / 2), int((bh - h) / 2), int(w), int(h));
}

FittedPictureView::FittedPictureView(QWidget* parent) : QWidget(parent) {}

void FittedPictureView::setPicture(const QImage& picture)
{
    picture_ = Surface::fromImage(picture);
    fitted_ = QImage();
    update();
}

QRect FittedPictureView::fittedRect() const
{
    return fitInside(pictureSize(), size());
}

void FittedPictureView::paintEvent(QPaintEvent*)
{
    const QRect target = fittedRect();
    if (target.isEmpty())
        return;
    // Scaled at the screen's own resolution, so that a screen of two device
    // pixels per pixel shows the picture's detail, not its enlargement.
    const qreal ratio = devicePixelRatioF();
    const QSize deviceSize = (QSizeF(target.size()) * ratio).toSize();
    if (fitted_.size() != deviceSize || fitted_.devicePixelRatio() != ratio) {
        fitted_ = QImage(deviceSize, QImage::Format_BGR888);
        scaledCopy(fitted_, picture_);
        fitted_.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawImage(target.topLeft(), fitted_);
}

} // namespace quill
