/*
 * Adds a focus ring to what the base style paints. Both overrides let that style draw first and
 * then paint the ring if the option reports focus; in the opposite order the control would cover
 * it.
 */
#include "FocusRingStyle.h"

#include <QPainter>
#include <QStyleOption>

namespace quill {

void paintFocusRing(QPainter& painter, const QRect& rect)
{
    // The painter belongs to the caller, whose later drawing must not inherit this pen, brush or
    // hint.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(FocusRingColor, FocusRingWidth);
    // Keeps the ring's corners square; the default bevel join would cut them off.
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen of width 2 centred on a rectangle one pixel in paints the two
    // outermost rows and columns.
    painter.drawRect(QRectF(rect).adjusted(1, 1, -1, -1));
    painter.restore();
}

FocusRingStyle::FocusRingStyle() : QProxyStyle() {}

void FocusRingStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element == CE_PushButton && (option->state & State_HasFocus))
        paintFocusRing(*painter, option->rect);
}

void FocusRingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const
{
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // An edit field draws its text after this panel, so the ring does not cover the letters.
    if (element == PE_PanelLineEdit && (option->state & State_HasFocus))
        paintFocusRing(*painter, option->rect);
}

} // namespace quill
