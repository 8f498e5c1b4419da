/*
 * Provides labels that keep their size equal to their text, a clickable kind, and the
 * accessibility object that presents the clickable kind as a button. Mouse, keyboard and the
 * screen reader's press action all end in the same clicked signal, so one connected handler serves
 * all three.
 */
#include "AutoSizeLabel.h"

#include "FocusRingStyle.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace quill {

AutoSizeLabel::AutoSizeLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    // Set before the text, so that the first size is already measured on plain text.
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(false);
    setText(text);
}

// QLabel::setText is not virtual: a call through a QLabel pointer changes the text without
// resizing the label.
void AutoSizeLabel::setText(const QString& text)
{
    QLabel::setText(text);
    adjustSize();
}

void AutoSizeLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // A new font changes the text's extent without a setText call, as when a caption gets its font
    // after construction.
    if (event->type() == QEvent::FontChange)
        adjustSize();
}

ClickableLabel::ClickableLabel(const QString& text, QWidget* parent) : AutoSizeLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void ClickableLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Holding the key down gives one click; the repeats are swallowed.
        if (event->isAutoRepeat())
            return;
        emit clicked();
        return;
    default:
        AutoSizeLabel::keyPressEvent(event);
    }
}

void ClickableLabel::paintEvent(QPaintEvent* event)
{
    if (!hasFocus()) {
        AutoSizeLabel::paintEvent(event);
        return;
    }
    // The label is sized to its text, so a ring round it would cross the
    // letters: the focused label is filled with the ring's colour instead,
    // its text black, drawn where QLabel draws it.
    QPainter painter(this);
    painter.fillRect(rect(), FocusRingColor);
    // A copy, so the label's own palette is untouched when the focus leaves.
    QPalette onRing = palette();
    onRing.setColor(QPalette::WindowText, Qt::black);
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), onRing,
                          isEnabled(), text(), QPalette::WindowText);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    AutoSizeLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Worked out before pressed_ is cleared. Qt sends the release here even when the pointer has
    // left the label: on a label 60 pixels wide, a release at x = 75 clears the flag and clicks
    // nothing.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        pressed_ = false;
    AutoSizeLabel::mouseReleaseEvent(event);
    // Emitted last, since a handler may open a modal dialog and the label's press state must be
    // settled by then.
    if (click)
        emit clicked();
}

namespace {

class AccessibleClickableLabel : public QAccessibleWidget {
public:
    explicit AccessibleClickableLabel(ClickableLabel* label)
        : QAccessibleWidget(label, QAccessible::Button)
    {}

    QString text(QAccessible::Text t) const override
    {
        // The cast holds because the constructor takes nothing but a ClickableLabel.
        if (t == QAccessible::Name)
            return static_cast<const ClickableLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction())
            emit static_cast<ClickableLabel*>(widget())->clicked();
        else
            QAccessibleWidget::doAction(actionName);
    }
};

QAccessibleInterface* accessibleLabelFactory(const QString& className, QObject* object)
{
    // A null result lets Qt go on to its other factories. Qt also asks with the names of base
    // classes, so classes derived from ClickableLabel are covered.
    if (className != QLatin1String("quill::ClickableLabel"))
        return nullptr;
    if (auto* label = qobject_cast<ClickableLabel*>(object))
        return new AccessibleClickableLabel(label);
    return nullptr;
}

} // namespace

void installAccessibleLabels()
{
    QAccessible::installFactory(accessibleLabelFactory);
}

} // namespace quill
