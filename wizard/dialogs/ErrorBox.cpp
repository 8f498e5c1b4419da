#include "ErrorBox.h"

namespace quill {

namespace {

std::unique_ptr<QMessageBox> makeBox(QMessageBox::Icon icon, QWidget* parent, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(icon, QStringLiteral("Quillbox"), text,
                                             QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace

std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& text)
{
    return makeBox(QMessageBox::Critical, parent, text);
}

std::unique_ptr<QMessageBox> makeNoteBox(QWidget* parent, const QString& text)
{
    return makeBox(QMessageBox::Information, parent, text);
}

} // namespace quill
