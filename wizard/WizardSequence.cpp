#include "WizardSequence.h"

#include "Composer.h"
#include "MainForm.h"
#include "PreviewDrag.h"
#include "PreviewPlacement.h"
#include "SaveCover.h"
#include "WizardPages.h"

namespace quill {

WizardSequence::WizardSequence(TMainForm& form, Composer& composer, PreviewDrag& preview,
                               const QString& openedPath)
    : form_(form), composer_(composer), preview_(preview), openedPath_(openedPath)
{}

void WizardSequence::btnForvClick()
{
    switch (WizardStep) {
    case 0:
        form_.btnPrev->setEnabled(true);
        form_.LoadImg->hide();
        composer_.ReadPicture();
        ShowSizePage(form_);
        break;
    case 1:
        form_.SetSize->hide();
        composer_.ApplySize([this](int32_t coverWidth, int32_t coverHeight) {
            fitPreviewToCover(form_, coverWidth, coverHeight);
        });
        ShowColorsPage(form_);
        break;
    case 2:
        form_.Colors->hide();
        composer_.BackgroundPass();
        ShowMirrorPage(form_);
        break;
    case 3:
        form_.Mirrors->hide();
        composer_.BackgroundPass();
        composer_.MirrorPass();
        ShowShadowPage(form_);
        break;
    case 4:
        form_.Shadows->hide();
        composer_.BackgroundPass();
        composer_.ShadowPass();
        composer_.MirrorPass();
        form_.CurCaption->setText(savePageName());
        break;
    case 5:
        SaveCover(form_.dialogs(), openedPath_, *composer_.Cover.Bitmap,
                  [&] { composer_.DrawCredit(); });
        form_.btnForv->setEnabled(false);
        break;
    default:
        // The last page: "Далее >" is disabled there, so a click cannot come.
        return;
    }
    ++WizardStep;
    if (WizardStep >= 2) {
        form_.Preview->show();
        form_.Image1->hide();
        preview_.ShowPreview();
    }
}

void WizardSequence::btnPrevClick()
{
    switch (WizardStep) {
    case 0:
        // The first page: "< Назад" is disabled there, so a click cannot come.
        return;
    case 1:
        form_.SetSize->hide();
        ShowLoadPage(form_);
        break;
    case 2:
        form_.Colors->hide();
        ShowSizePage(form_);
        break;
    case 3:
        form_.Mirrors->hide();
        ShowColorsPage(form_);
        composer_.BackgroundPass();
        break;
    case 4:
        form_.Shadows->hide();
        ShowMirrorPage(form_);
        composer_.BackgroundPass();
        composer_.MirrorPass();
        break;
    case 5:
        ShowShadowPage(form_);
        composer_.BackgroundPass();
        composer_.ShadowPass();
        composer_.MirrorPass();
        form_.btnForv->setEnabled(true);
        break;
    case 6:
        // Back from the saved cover runs nothing but the step change and the redraw.
        break;
    default:
        return;
    }
    --WizardStep;
    if (WizardStep == 0)
        form_.btnPrev->setEnabled(false);
    if (WizardStep <= 1) {
        form_.Preview->hide();
        form_.Image1->show();
    }
    preview_.ShowPreview();
}

} // namespace quill
