#pragma once

#include <QString>
#include <cstdint>

namespace quill {

class Composer;
class PreviewDrag;
class TMainForm;

// The page sequence: "Далее >" and "< Назад" each run the one transition that
// belongs to the current WizardStep (0 to 6), in a fixed order of hiding the
// page being left, running procedures and passes, and showing the next page;
// then the step changes by one, the picture area is settled and the preview
// redrawn.
//
// A failure in a transition's steps leaves the handler at that point: what
// ran stays done, and WizardStep, the buttons and the picture area keep what
// they had, with no redraw. Going forward the left page's panel is then
// hidden with no page shown; going back the target page is already shown,
// since its page procedure runs before its passes.
class WizardSequence {
public:
    // `openedPath` is the name the open dialog last returned, read when saving.
    WizardSequence(TMainForm& form, Composer& composer, PreviewDrag& preview,
                   const QString& openedPath);

    void btnForvClick();
    void btnPrevClick();

    uint8_t WizardStep = 0;

private:
    TMainForm& form_;
    Composer& composer_;
    PreviewDrag& preview_;
    const QString& openedPath_;
};

} // namespace quill
