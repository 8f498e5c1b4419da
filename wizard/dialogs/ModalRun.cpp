#include "ModalRun.h"

#include <QApplication>
#include <QDialog>

namespace quill {
namespace {

// Whether `window` was made by `dialog` or by one of its children (Qt's
// isAncestorOf stops at window boundaries).
bool madeBy(const QWidget* window, const QDialog& dialog)
{
    for (const QWidget* w = window->parentWidget(); w != nullptr; w = w->parentWidget())
        if (w == &dialog)
            return true;
    return false;
}

} // namespace

int runModal(QDialog& dialog)
{
    const int result = dialog.exec();
    // While a modal dialog runs nothing else can open a popup, so every popup
    // still open is the dialog's own.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->hide();
        if (QApplication::activePopupWidget() == popup)
            break;
    }
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && madeBy(window, dialog))
            window->hide();
    return result;
}

} // namespace quill
