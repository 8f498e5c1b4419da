#pragma once

#include <QString>
#include <cstdint>

namespace quill {

class Composer;
class PreviewDrag;
class MainWindow;

// The wizard's pages in the order "Далее >" walks them. Save offers saving;
// Saved is where "Далее >" has written the cover.
enum class Page : uint8_t { Picture, Size, Colors, Reflection, Shadow, Save, Saved };

// The name the wizard shows in pageNameLabel on a page (Saved keeps Save's).
QString pageName(Page page);

// The page sequence: "Далее >" and "< Назад" each move one page along a
// table that gives every page its panel, its name, whether the preview shows
// the cover there, and what runs when the page is entered forwards and
// backwards.
//
// Forwards: the left page's panel is hidden, the entered page's work runs,
// then its name and panel are shown. Backwards: the left page's panel is
// hidden, the entered page's name and panel are shown, then its work runs.
// Then the page changes, the picture area is settled and the preview redrawn.
//
// A failure in a page's work leaves the handler at that point: what ran
// stays done, and the current page, the buttons and the picture area keep
// what they had, with no redraw. Going forward the left page's panel is then
// hidden with no page shown; going back the target page is already shown.
class WizardSequence {
public:
    // `openedPath` is the name the open dialog last returned, read when saving.
    WizardSequence(MainWindow& window, Composer& composer, PreviewDrag& preview,
                   const QString& openedPath);

    void goForward();
    void goBack();

    Page currentPage() const { return page_; }

private:
    friend QString pageName(Page page);
    struct PageRow;
    static const PageRow& row(Page page);

    void showPage(Page page);

    // What runs when a page is entered.
    void readPicture();
    void applySize();
    void paintBackground();
    void paintReflection();
    void recompose();
    void recomposeAndOfferSaving();
    void saveCover();

    MainWindow& window_;
    Composer& composer_;
    PreviewDrag& preview_;
    const QString& openedPath_;
    Page page_ = Page::Picture;
};

} // namespace quill
