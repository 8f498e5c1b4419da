#pragma once

#include "Fields.h"

#include <QString>
#include <cstdint>
#include <functional>

namespace quill {

class Composer;
class PreviewDrag;
class MainWindow;
class UnsavedCover;

// The wizard's pages in the order "Далее >" walks them. Save offers saving;
// Saved is where "Далее >" has written the cover.
enum class Page : uint8_t { Picture, Size, Colors, Reflection, Shadow, Save, Saved };

// The name the wizard shows above the panels on a page (Saved keeps Save's).
QString pageName(Page page);

// The page sequence: "Далее >" and "< Назад" each move one page along a
// table that gives every page its name, whether the preview shows the cover
// there, and what runs when the page is entered forwards and backwards; the
// window gives each page its panel (MainWindow::pagePanel).
//
// Forwards: the left page's panel is hidden, the entered page's work runs,
// then its name and panel are shown. Backwards: the left page's panel is
// hidden, the entered page's name and panel are shown, then its work runs.
// Then the page changes, the picture area is settled and the preview redrawn.
//
// Saving can be cancelled: the user stays on the page, and nothing changes.
// A failure in a page's work leaves the handler with no redraw of the
// preview, and what ran stays done. Going forward the user stays on the page
// being left, its name and panel shown, the buttons and the picture area as
// they were. Going back the target page is entered all the same. Either way
// a field whose text failed gets the focus, its text selected, when it is on
// the page shown.
class WizardSequence {
public:
    // `openedPath` is the name the open dialog last returned, read when
    // saving; `unsaved` is told when the cover is sized and when it is saved.
    WizardSequence(MainWindow& window, Composer& composer, PreviewDrag& preview,
                   const QString& openedPath, UnsavedCover& unsaved);

    void goForward();
    void goBack();

    Page currentPage() const { return page_; }

    // Shows the page whose panel holds `field` (the buttons as on a page
    // entered forwards: both enabled) and gives the field the focus, its
    // text selected: where a field that failed outside the page sequence,
    // during a drag, can be mended. The preview is not redrawn.
    void showFailedField(Field field);

private:
    friend QString pageName(Page page);
    struct PageRow;
    static const PageRow& row(Page page);

    void showPage(Page page);
    // The page becomes the current one, with its back button and picture area.
    void settleOn(Page page);
    // What runs when a page is entered: whether the page is entered (false
    // when the user cancelled).
    using EnteringWork = bool (WizardSequence::*)();
    // Runs a page's work; when it fails, `onFailure` runs and the failing
    // field gets the focus before the failure goes on.
    bool runEnteringWork(EnteringWork work, const std::function<void()>& onFailure);
    void focusField(Field field);

    // What runs when a page is entered.
    bool readPicture();
    bool applySize();
    bool paintBackground();
    bool paintReflection();
    bool recompose();
    bool recomposeAndOfferSaving();
    bool saveCover();

    MainWindow& window_;
    Composer& composer_;
    PreviewDrag& preview_;
    const QString& openedPath_;
    UnsavedCover& unsaved_;
    Page page_ = Page::Picture;
};

} // namespace quill
