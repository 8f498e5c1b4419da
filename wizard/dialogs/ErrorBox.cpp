#include "ErrorBox.h"

namespace quill {

std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& text)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, QStringLiteral("Quillbox"),
                                             text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace quill
