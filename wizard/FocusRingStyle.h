#pragma once

#include <QColor>
#include <QProxyStyle>

namespace quill {

// The ring that marks the control with the keyboard focus: bright and two
// pixels wide, so that it shows on the black panels and the green backdrop
// alike, where the platform style's own hint is a faint line.
inline const QColor FocusRingColor = QColor(255, 210, 0);
inline constexpr int FocusRingWidth = 2;

// Draws the ring inside the rectangle of a focused control.
void paintFocusRing(QPainter& painter, const QRect& rect);

// The window's style for its buttons and edit fields: the application's
// style, with the focus ring drawn over a focused push button and edit field.
class FocusRingStyle : public QProxyStyle {
    Q_OBJECT
public:
    FocusRingStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

} // namespace quill
