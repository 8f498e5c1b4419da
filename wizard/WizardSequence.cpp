#include "WizardSequence.h"

#include "Composer.h"
#include "MainForm.h"
#include "PreviewDrag.h"
#include "PreviewPlacement.h"
#include "SaveCover.h"

#include <array>

namespace quill {

struct WizardSequence::PageRow {
    BevelPanel* TMainForm::*panel; // null: the page has no panel of its own
    const char16_t* name;
    bool showsCover; // the preview shows the cover, not the welcome picture
    void (WizardSequence::*enteredForwards)();
    void (WizardSequence::*enteredBackwards)();
};

namespace {

using S = WizardSequence;

} // namespace

const WizardSequence::PageRow& WizardSequence::row(Page page)
{
    static constexpr std::array<PageRow, 7> Pages{{
        {&TMainForm::LoadImg, u"Загрузка изображения", false, nullptr, nullptr},
        {&TMainForm::SetSize, u"Размеры обложки", false, &S::readPicture, nullptr},
        {&TMainForm::Colors, u"Цветовые характеристики", true, &S::applySize, &S::paintBackground},
        {&TMainForm::Mirrors, u"Отражение", true, &S::paintBackground, &S::paintReflection},
        {&TMainForm::Shadows, u"Характеристики тени", true, &S::paintReflection,
         &S::recomposeAndOfferSaving},
        {nullptr, u"Сохранить обложку", true, &S::recompose, nullptr},
        {nullptr, u"Сохранить обложку", true, &S::saveCover, nullptr},
    }};
    return Pages[size_t(page)];
}

QString pageName(Page page)
{
    return QString::fromUtf16(WizardSequence::row(page).name);
}

WizardSequence::WizardSequence(TMainForm& form, Composer& composer, PreviewDrag& preview,
                               const QString& openedPath)
    : form_(form), composer_(composer), preview_(preview), openedPath_(openedPath)
{}

void WizardSequence::btnForvClick()
{
    // The last page: "Далее >" is disabled there, so a click cannot come.
    if (page_ == Page::Saved)
        return;
    const Page next = Page(int(page_) + 1);
    // Every page after the first can be left backwards.
    form_.btnPrev->setEnabled(true);
    if (BevelPanel* TMainForm::*panel = row(page_).panel)
        (form_.*panel)->hide();
    if (auto work = row(next).enteredForwards)
        (this->*work)();
    showPage(next);
    page_ = next;
    if (row(page_).showsCover) {
        form_.Preview->show();
        form_.Image1->hide();
        preview_.ShowPreview();
    }
}

void WizardSequence::btnPrevClick()
{
    // The first page: "< Назад" is disabled there, so a click cannot come.
    if (page_ == Page::Picture)
        return;
    const Page previous = Page(int(page_) - 1);
    if (BevelPanel* TMainForm::*panel = row(page_).panel)
        (form_.*panel)->hide();
    showPage(previous);
    if (auto work = row(previous).enteredBackwards)
        (this->*work)();
    page_ = previous;
    if (page_ == Page::Picture)
        form_.btnPrev->setEnabled(false);
    if (!row(page_).showsCover) {
        form_.Preview->hide();
        form_.Image1->show();
    }
    preview_.ShowPreview();
}

void WizardSequence::showPage(Page page)
{
    form_.CurCaption->setText(pageName(page));
    BevelPanel* TMainForm::*member = row(page).panel;
    if (member == nullptr)
        return;
    QWidget* panel = form_.*member;
    if (page == Page::Picture) {
        form_.placeFirstPage();
    } else {
        // The first page's place, taken in this order: left, top, height.
        panel->move(form_.LoadImg->x(), panel->y());
        panel->move(panel->x(), form_.LoadImg->y());
        panel->resize(panel->width(), form_.LoadImg->height());
    }
    panel->show();
}

void WizardSequence::readPicture()
{
    composer_.ReadPicture();
}

void WizardSequence::applySize()
{
    composer_.ApplySize([this](int32_t coverWidth, int32_t coverHeight) {
        fitPreviewToCover(form_, coverWidth, coverHeight);
    });
}

void WizardSequence::paintBackground()
{
    composer_.BackgroundPass();
}

void WizardSequence::paintReflection()
{
    composer_.BackgroundPass();
    composer_.MirrorPass();
}

void WizardSequence::recompose()
{
    composer_.recompose();
}

void WizardSequence::recomposeAndOfferSaving()
{
    composer_.recompose();
    form_.btnForv->setEnabled(true);
}

void WizardSequence::saveCover()
{
    SaveCover(form_.dialogs(), openedPath_, *composer_.Cover.Bitmap,
              [&] { composer_.DrawCredit(); });
    form_.btnForv->setEnabled(false);
}

} // namespace quill
