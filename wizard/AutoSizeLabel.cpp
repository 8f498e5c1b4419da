#include "AutoSizeLabel.h"

#include <QEvent>
#include <QMouseEvent>

namespace quill {

AutoSizeLabel::AutoSizeLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setText(text);
}

void AutoSizeLabel::setText(const QString& text)
{
    QLabel::setText(text);
    adjustSize();
}

void AutoSizeLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : AutoSizeLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    AutoSizeLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        pressed_ = false;
    AutoSizeLabel::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

} // namespace quill
