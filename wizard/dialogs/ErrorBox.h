#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <memory>

class QPushButton;
class QTextEdit;

namespace quill {

// The box that shows a failure or a note: titled "Quillbox", an icon, the
// text as it is given (plain text) and one OK button. It is never wider
// than the program's window (the outermost window above `parent`): a long
// text wraps, at blanks where it can and anywhere where it must, and it can
// be selected and copied whole, with the mouse or the keyboard.
class MessageBox : public QDialog {
    Q_OBJECT
public:
    MessageBox(QMessageBox::Icon icon, QWidget* parent, const QString& text);

    QMessageBox::Icon icon() const { return icon_; }
    QString text() const;
    QPushButton* okButton() const { return okButton_; }
    QTextEdit* textView() const { return textView_; }

    // The widest the box may be: the width of the outermost window above
    // `parent`, or of a window of the program's size without one.
    static int widthLimit(const QWidget* parent);

private:
    QMessageBox::Icon icon_;
    QTextEdit* textView_;
    QPushButton* okButton_;
};

// The failure box: the error icon.
std::unique_ptr<MessageBox> makeErrorBox(QWidget* parent, const QString& text);
// The same with the information icon, for a note.
std::unique_ptr<MessageBox> makeNoteBox(QWidget* parent, const QString& text);

// A question titled "Quillbox" with the buttons yes and no; no is the
// default, and Escape gives it too.
std::unique_ptr<QMessageBox> makeQuestionBox(QWidget* parent, const QString& question);

} // namespace quill
