/*
 * Moves the wizard from page to page and runs the composing work that each move calls for.
 * goForward and goBack look up the target's row in one table and run its work through
 * runEnteringWork, which puts the page and the focus right on failure before passing the exception
 * on. page_ is the shared state: going forward it changes only after the work has succeeded, while
 * going back it changes even when the work fails. The work drives the composer, and the sizing and
 * saving steps also report to the unsaved-work tracker.
 */
#include "WizardSequence.h"

#include "Composer.h"
#include "MainWindow.h"
#include "PreviewDrag.h"
#include "PreviewPlacement.h"
#include "SaveCover.h"
#include "UnsavedCover.h"

#include <QLineEdit>
#include <array>

namespace quill {

// A null work pointer means that entering the page in that direction runs nothing and cannot fail.
struct WizardSequence::PageRow {
    const char16_t* name;
    bool showsCover; // the preview shows the cover, not the welcome picture
    EnteringWork enteredForwards;
    EnteringWork enteredBackwards;
};

namespace {

using Sequence = WizardSequence;

} // namespace

// The page's number is the index, so the rows must stay in the order of Page: Shadow is 4 and
// takes the fifth row. A new page needs its row at the same position.
const WizardSequence::PageRow& WizardSequence::row(Page page)
{
    // Work runs on entering, so it uses what was typed on the page just left: stepping from Size
    // to Colors runs applySize.
    static constexpr std::array<PageRow, 7> Pages{{
        {u"Загрузка изображения", false, nullptr, nullptr},
        {u"Размеры обложки", false, &Sequence::readPicture, nullptr},
        {u"Цветовые характеристики", true, &Sequence::applySize, &Sequence::paintBackground},
        {u"Отражение", true, &Sequence::paintBackground, &Sequence::paintReflection},
        {u"Характеристики тени", true, &Sequence::paintReflection,
         &Sequence::recomposeAndOfferSaving},
        {u"Сохранить обложку", true, &Sequence::recompose, nullptr},
        {u"Сохранить обложку", true, &Sequence::saveCover, nullptr},
    }};
    return Pages[size_t(page)];
}

QString pageName(Page page)
{
    return QString::fromUtf16(WizardSequence::row(page).name);
}

WizardSequence::WizardSequence(MainWindow& window, Composer& composer, PreviewDrag& preview,
                               const QString& openedPath, UnsavedCover& unsaved)
    : window_(window), composer_(composer), preview_(preview), openedPath_(openedPath),
      unsaved_(unsaved)
{}

void WizardSequence::goForward()
{
    // The last page: "Далее >" is disabled there, so a click cannot come.
    if (page_ == Page::Saved)
        return;
    const Page next = Page(int(page_) + 1);
    // Every page after the first can be left backwards.
    window_.setBackEnabled(true);
    if (BevelPanel* panel = window_.pagePanel(page_))
        panel->hide();
    // A failure keeps the user on the page being left, whole, where the
    // field can be mended; so does a cancel.
    if (!runEnteringWork(row(next).enteredForwards, [this] { showPage(page_); })) {
        // A cancel returns false without throwing, so the failure callback has not run and the
        // hidden panel is shown again here.
        showPage(page_);
        return;
    }
    // While the work ran, page_ still named the page being left, which is what the failure
    // callback relies on.
    showPage(next);
    page_ = next;
    if (row(page_).showsCover) {
        window_.showCoverPreview(true);
        preview_.showPreview();
    }
}

void WizardSequence::goBack()
{
    // The first page: "< Назад" is disabled there, so a click cannot come.
    if (page_ == Page::Picture)
        return;
    const Page previous = Page(int(page_) - 1);
    if (BevelPanel* panel = window_.pagePanel(page_))
        panel->hide();
    // Shown before the work runs, so that a failing field on this page is visible and can take the
    // focus.
    showPage(previous);
    // Going back always arrives, so that a failing field on an earlier page
    // can be reached; only the preview is not redrawn after a failure.
    runEnteringWork(row(previous).enteredBackwards, [this, previous] { settleOn(previous); });
    // Reached only when nothing was thrown; after a failure the callback has already settled the
    // page.
    settleOn(previous);
    preview_.showPreview();
}

// Only switches the back button and the cover preview off, which is enough when going back.
// Callers that may need them on do that themselves.
void WizardSequence::settleOn(Page page)
{
    page_ = page;
    if (page_ == Page::Picture)
        window_.setBackEnabled(false);
    if (!row(page_).showsCover)
        window_.showCoverPreview(false);
}

bool WizardSequence::runEnteringWork(EnteringWork work, const std::function<void()>& onFailure)
{
    if (work == nullptr)
        return true;
    try {
        return (this->*work)();
    } catch (const FieldFailure& failure) {
        // The page must be shown before the focus is set, because focusField skips a field on a
        // hidden panel.
        onFailure();
        focusField(failure.field());
        throw;
    } catch (...) {
        onFailure();
        throw;
    }
}

void WizardSequence::showFailedField(Field field)
{
    // Looks for another page whose panel contains the field. If the field is on the current page,
    // or on no panel, the page stays and only the focus is tried. The step past Saved gives 7,
    // which the enum's byte can hold, and ends the loop.
    for (Page page = Page::Picture; page <= Page::Saved; page = Page(int(page) + 1)) {
        BevelPanel* panel = window_.pagePanel(page);
        if (page == page_ || panel == nullptr || !panel->isAncestorOf(window_.field(field)))
            continue;
        if (BevelPanel* shown = window_.pagePanel(page_))
            shown->hide();
        showPage(page);
        settleOn(page);
        // The page being left may be Saved, where the forward button was disabled, or Picture,
        // where the back button was, so both are set explicitly after settleOn.
        window_.setForwardEnabled(true);
        window_.setBackEnabled(page != Page::Picture);
        window_.showCoverPreview(row(page).showsCover);
        break;
    }
    focusField(field);
}

void WizardSequence::focusField(Field field)
{
    QLineEdit* edit = window_.field(field);
    // Visibility is judged relative to the window, so a hidden panel rules the field out but a
    // window not yet shown does not.
    if (!edit->isVisibleTo(&window_))
        return;
    edit->setFocus();
    edit->selectAll();
}

void WizardSequence::showPage(Page page)
{
    window_.setPageName(pageName(page));
    BevelPanel* panel = window_.pagePanel(page);
    if (panel == nullptr)
        return;
    if (page == Page::Picture) {
        window_.placeFirstPage();
    } else {
        // The first page's place, taken in this order: left, top, height.
        const BevelPanel* first = window_.pagePanel(Page::Picture);
        panel->move(first->x(), panel->y());
        panel->move(panel->x(), first->y());
        panel->resize(panel->width(), first->height());
    }
    panel->show();
}

bool WizardSequence::readPicture()
{
    composer_.readPicture();
    return true;
}

bool WizardSequence::applySize()
{
    composer_.applySize([this](int32_t coverWidth, int32_t coverHeight) {
        fitPreviewToCover(window_, coverWidth, coverHeight);
    });
    // Comes after the sizing, so a size that fails to apply does not turn the cover into unsaved
    // work.
    unsaved_.coverSized();
    return true;
}

bool WizardSequence::paintBackground()
{
    composer_.paintBackground();
    return true;
}

bool WizardSequence::paintReflection()
{
    // The background is painted anew first, so the picture and its reflection do not land on top
    // of an earlier composition.
    composer_.paintBackground();
    composer_.paintPictureWithReflection();
    return true;
}

bool WizardSequence::recompose()
{
    composer_.recompose();
    return true;
}

bool WizardSequence::recomposeAndOfferSaving()
{
    composer_.recompose();
    // Saving disables the forward button, and stepping back from Saved to Save runs no work, so it
    // stays disabled there. Reaching Shadow enables it again.
    window_.setForwardEnabled(true);
    return true;
}

bool WizardSequence::saveCover()
{
    // The qualifier picks the free function, which this member's name would otherwise hide. An
    // empty result means no file was saved, and false then keeps the user on the Save page.
    const std::optional<QString> saved = quill::saveCover(
        window_.dialogs(), openedPath_, *composer_.cover.bitmap, [&] { composer_.drawCredit(); });
    if (!saved)
        return false;
    // The tracker reads the fields and positions at this moment, so it must be told before
    // anything can change them.
    unsaved_.saved();
    window_.showSavedFile(*saved);
    window_.setForwardEnabled(false);
    return true;
}

} // namespace quill
