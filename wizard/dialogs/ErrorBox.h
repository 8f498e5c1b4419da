#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

namespace quill {

// The failure box: titled "Quillbox", the error icon, one OK button and
// `text` as it is to be shown.
std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& text);
// The same with the information icon, for a note.
std::unique_ptr<QMessageBox> makeNoteBox(QWidget* parent, const QString& text);

} // namespace quill
