/*
 * Shows a scaled cover and passes mouse input on as signals. drawFrom scales the cover into the
 * view-sized image and, on finer screens, also into a device-sized one; paintEvent picks one of
 * them, converts it to 32 bits and draws it. A resize alone never rescales the cover, so painting
 * has to cope with a device image of the old size.
 */
#include "PreviewView.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace quill {

PreviewView::PreviewView(QWidget* parent) : QWidget(parent)
{
    // Moves arrive also without a pressed button, as over any picture view;
    // the drag logic ignores them when no drag is under way.
    setMouseTracking(true);
}

QImage& PreviewView::image()
{
    // Resize events of hidden widgets are held back until they are shown, so
    // the image follows the geometry here rather than in resizeEvent.
    const QSize wanted = size();
    if (image_.size() == wanted)
        return image_;
    if (wanted.isEmpty()) {
        image_ = QImage();
        return image_;
    }
    QImage next(wanted, QImage::Format_BGR888);
    next.fill(Qt::black);
    if (!image_.isNull()) {
        const int commonW = std::min(image_.width(), next.width());
        const int commonH = std::min(image_.height(), next.height());
        // Copied row by row because QImage pads its rows to 4 bytes, so images of different widths
        // differ in row length; each pixel takes 3 bytes.
        for (int y = 0; y < commonH; ++y)
            std::memcpy(next.scanLine(y), image_.constScanLine(y), size_t(commonW) * 3);
    }
    image_ = std::move(next);
    return image_;
}

QSize PreviewView::deviceSize() const
{
    // Rounded to whole pixels: a width of 101 at ratio 1.5 gives 151.5, hence 152.
    return (QSizeF(size()) * devicePixelRatioF()).toSize();
}

void PreviewView::drawFrom(const Surface& cover)
{
    scaledCopy(image(), cover);
    if (devicePixelRatioF() > 1 && !size().isEmpty()) {
        if (deviceImage_.size() != deviceSize())
            deviceImage_ = QImage(deviceSize(), QImage::Format_BGR888);
        scaledCopy(deviceImage_, cover);
        // Set after scaling because a newly made QImage has ratio 1.
        deviceImage_.setDevicePixelRatio(devicePixelRatioF());
    } else {
        deviceImage_ = QImage();
    }
    repaint();
}

void PreviewView::paintEvent(QPaintEvent*)
{
    // After a resize the device image no longer matches until the next drawFrom, so the view-sized
    // image is shown meanwhile.
    const bool fine = !deviceImage_.isNull() && deviceImage_.size() == deviceSize();
    const QImage& shown = fine ? deviceImage_ : image();
    if (shown.isNull())
        return;
    if (display_.size() != shown.size())
        display_ = QImage(shown.size(), QImage::Format_RGB32);
    // The ratio makes 200 image pixels cover 100 view units at ratio 2; it is set on each paint
    // because the kept buffer may hold an earlier one.
    display_.setDevicePixelRatio(shown.devicePixelRatio());
    const int width = shown.width();
    const int height = shown.height();
    for (int y = 0; y < height; ++y) {
        // BGR888 stores blue first, so red is the third byte.
        const uint8_t* from = shown.constScanLine(y);
        auto* to = reinterpret_cast<QRgb*>(display_.scanLine(y));
        for (int x = 0; x < width; ++x, from += 3)
            to[x] = qRgb(from[2], from[1], from[0]);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, display_);
}

void PreviewView::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mousePressed(p.x(), p.y(), event->button());
}

void PreviewView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // The whole set of held buttons is sent, since Qt reports no single button for a move.
    emit mouseMoved(p.x(), p.y(), event->buttons());
}

void PreviewView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    emit mouseReleased(p.x(), p.y(), event->button());
}

} // namespace quill
