/*
 * Paints a black panel with two nested bevels: Qt's automatic fill lays down the background, then
 * paintEvent draws the outer bevel and, inside it, the inner one.
 */
#include "BevelPanel.h"

#include <QPainter>

namespace quill {
namespace {

const QColor highlight(255, 255, 255);
const QColor shadow(128, 128, 128);

// One bevel one pixel wide along the edges of `r`.
void drawBevel(QPainter& painter, const QRect& r, Bevel bevel)
{
    if (bevel == Bevel::None || r.width() <= 0 || r.height() <= 0)
        return;
    const QColor& topLeft = bevel == Bevel::Raised ? highlight : shadow;
    const QColor& bottomRight = bevel == Bevel::Raised ? shadow : highlight;
    painter.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
    painter.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
    // Drawn after the top and left edges, so the bottom-left and top-right corner pixels take this
    // colour.
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
    painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
}

} // namespace

BevelPanel::BevelPanel(Bevel outer, Bevel inner, QWidget* parent)
    : QWidget(parent), outer_(outer), inner_(inner)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
}

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect r = rect();
    drawBevel(painter, r, outer_);
    // An absent outer bevel takes no room, so the inner one then lies on the panel's very edge;
    // otherwise a 300-pixel-wide panel leaves it 298.
    if (outer_ != Bevel::None)
        r.adjust(1, 1, -1, -1);
    drawBevel(painter, r, inner_);
}

} // namespace quill
