/*
 * Makes colour dialogs on top of custom colours that Qt keeps for the whole program, installing
 * those before the first dialog is built.
 */
#include "ColorPicker.h"

#include "DialogMemory.h"

namespace quill {

void installCustomColorsOnce()
{
    // The static's initializer runs on the first call only, so later dialogs do not overwrite
    // colours the user has defined since.
    static const bool installed = [] {
        // Qt saves custom colours once they have been set.
        keepDialogMemoryForThisRun();
        for (int i = 0; i < int(StartCustomColors.size()); ++i)
            QColorDialog::setCustomColor(i, toQColor(StartCustomColors[size_t(i)]));
        return true;
    }();
    (void)installed;
}

std::unique_ptr<QColorDialog> makeColorDialog(QWidget* parent)
{
    installCustomColorsOnce();
    auto dialog = std::make_unique<QColorDialog>(parent);
    dialog->setOption(QColorDialog::DontUseNativeDialog, true);
    dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    return dialog;
}

} // namespace quill
