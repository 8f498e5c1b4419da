#pragma once

#include <QLabel>

namespace quill {

// A label that sizes itself to its text, with a transparent background, like
// the window's captions and the panels' labels. text is shown as plain text,
// so a file name in a caption is never taken for markup.
class AutoSizeLabel : public QLabel {
    Q_OBJECT
public:
    AutoSizeLabel(const QString& text, QWidget* parent);

    // Replaces the text and resizes the label to it; the top-left corner stays.
    void setText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
};

// A label that reports a click: a left-button press and release on the label.
// The pointer turns into the pointing hand over it, as over a link. It takes
// the keyboard focus like a button, is filled with the focus ring's colour
// while it has it, and Space or Enter click it; screen readers are told it
// is a button (installAccessibleLabels).
class ClickableLabel : public AutoSizeLabel {
    Q_OBJECT
public:
    ClickableLabel(const QString& text, QWidget* parent);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pressed_ = false;
};

// Makes screen readers see every ClickableLabel as a push button with its
// text as its name, which their press action clicks. Call once per process.
void installAccessibleLabels();

} // namespace quill
