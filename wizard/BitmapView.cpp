/*
 * Paints an owned bitmap at its natural size, and nothing while it is null.
 */
#include "BitmapView.h"

#include <QPainter>

namespace quill {

BitmapView::BitmapView(QWidget* parent) : QWidget(parent) {}

void BitmapView::paintEvent(QPaintEvent*)
{
    if (bitmap_.image().isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, bitmap_.image());
}

} // namespace quill
