#include "WizardSequence.h"

#include "Composer.h"
#include "MainWindow.h"
#include "PreviewDrag.h"
#include "PreviewPlacement.h"
#include "SaveCover.h"

#include <QLineEdit>
#include <array>

namespace quill {

struct WizardSequence::PageRow {
    BevelPanel* MainWindow::*panel; // null: the page has no panel of its own
    const char16_t* name;
    bool showsCover; // the preview shows the cover, not the welcome picture
    void (WizardSequence::*enteredForwards)();
    void (WizardSequence::*enteredBackwards)();
};

namespace {

using Sequence = WizardSequence;

} // namespace

const WizardSequence::PageRow& WizardSequence::row(Page page)
{
    static constexpr std::array<PageRow, 7> Pages{{
        {&MainWindow::picturePanel, u"Загрузка изображения", false, nullptr, nullptr},
        {&MainWindow::sizePanel, u"Размеры обложки", false, &Sequence::readPicture, nullptr},
        {&MainWindow::colorsPanel, u"Цветовые характеристики", true, &Sequence::applySize,
         &Sequence::paintBackground},
        {&MainWindow::reflectionPanel, u"Отражение", true, &Sequence::paintBackground,
         &Sequence::paintReflection},
        {&MainWindow::shadowPanel, u"Характеристики тени", true, &Sequence::paintReflection,
         &Sequence::recomposeAndOfferSaving},
        {nullptr, u"Сохранить обложку", true, &Sequence::recompose, nullptr},
        {nullptr, u"Сохранить обложку", true, &Sequence::saveCover, nullptr},
    }};
    return Pages[size_t(page)];
}

QString pageName(Page page)
{
    return QString::fromUtf16(WizardSequence::row(page).name);
}

WizardSequence::WizardSequence(MainWindow& window, Composer& composer, PreviewDrag& preview,
                               const QString& openedPath)
    : window_(window), composer_(composer), preview_(preview), openedPath_(openedPath)
{}

void WizardSequence::goForward()
{
    // The last page: "Далее >" is disabled there, so a click cannot come.
    if (page_ == Page::Saved)
        return;
    const Page next = Page(int(page_) + 1);
    // Every page after the first can be left backwards.
    window_.backButton->setEnabled(true);
    if (BevelPanel* MainWindow::*panel = row(page_).panel)
        (window_.*panel)->hide();
    // A failure keeps the user on the page being left, whole, where the
    // field can be mended.
    runEnteringWork(row(next).enteredForwards, [this] { showPage(page_); });
    showPage(next);
    page_ = next;
    if (row(page_).showsCover) {
        window_.previewView->show();
        window_.welcomeView->hide();
        preview_.showPreview();
    }
}

void WizardSequence::goBack()
{
    // The first page: "< Назад" is disabled there, so a click cannot come.
    if (page_ == Page::Picture)
        return;
    const Page previous = Page(int(page_) - 1);
    if (BevelPanel* MainWindow::*panel = row(page_).panel)
        (window_.*panel)->hide();
    showPage(previous);
    // Going back always arrives, so that a failing field on an earlier page
    // can be reached; only the preview is not redrawn after a failure.
    runEnteringWork(row(previous).enteredBackwards, [this, previous] { settleOn(previous); });
    settleOn(previous);
    preview_.showPreview();
}

void WizardSequence::settleOn(Page page)
{
    page_ = page;
    if (page_ == Page::Picture)
        window_.backButton->setEnabled(false);
    if (!row(page_).showsCover) {
        window_.previewView->hide();
        window_.welcomeView->show();
    }
}

void WizardSequence::runEnteringWork(void (WizardSequence::*work)(),
                                     const std::function<void()>& onFailure)
{
    if (work == nullptr)
        return;
    try {
        (this->*work)();
    } catch (const FieldFailure& failure) {
        onFailure();
        focusField(failure.field());
        throw;
    } catch (...) {
        onFailure();
        throw;
    }
}

void WizardSequence::focusField(Field field)
{
    QLineEdit* edit = window_.field(field);
    if (!edit->isVisibleTo(&window_))
        return;
    edit->setFocus();
    edit->selectAll();
}

void WizardSequence::showPage(Page page)
{
    window_.pageNameLabel->setText(pageName(page));
    BevelPanel* MainWindow::*member = row(page).panel;
    if (member == nullptr)
        return;
    QWidget* panel = window_.*member;
    if (page == Page::Picture) {
        window_.placeFirstPage();
    } else {
        // The first page's place, taken in this order: left, top, height.
        panel->move(window_.picturePanel->x(), panel->y());
        panel->move(panel->x(), window_.picturePanel->y());
        panel->resize(panel->width(), window_.picturePanel->height());
    }
    panel->show();
}

void WizardSequence::readPicture()
{
    composer_.readPicture();
}

void WizardSequence::applySize()
{
    composer_.applySize([this](int32_t coverWidth, int32_t coverHeight) {
        fitPreviewToCover(window_, coverWidth, coverHeight);
    });
}

void WizardSequence::paintBackground()
{
    composer_.paintBackground();
}

void WizardSequence::paintReflection()
{
    composer_.paintBackground();
    composer_.paintPictureWithReflection();
}

void WizardSequence::recompose()
{
    composer_.recompose();
}

void WizardSequence::recomposeAndOfferSaving()
{
    composer_.recompose();
    window_.nextButton->setEnabled(true);
}

void WizardSequence::saveCover()
{
    quill::saveCover(window_.dialogs(), openedPath_, *composer_.cover.bitmap,
                     [&] { composer_.drawCredit(); });
    window_.nextButton->setEnabled(false);
}

} // namespace quill
