/*
 * Shows the failure text in a critical box and returns once it is dismissed.
 */
#include "FallbackDialogs.h"

#include <QMessageBox>

namespace quill {

void FallbackDialogs::showError(const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Quillbox"), text, QMessageBox::Ok,
                    parent_);
    box.exec();
}

} // namespace quill
