#pragma once

#include "ColorPickers.h"
#include "Composer.h"
#include "MainWindow.h"
#include "OpenChosenPicture.h"
#include "PreviewDrag.h"
#include "UnsavedCover.h"
#include "WizardSequence.h"

#include <QString>

namespace quill {

// Hands the composer the window's edit fields. The composer is made before
// the window, because the window paints its backdrop with the composer's
// gradient, so it is given this source and the window is attached to it as
// soon as it exists; no field is read in between.
class WindowFields : public FieldSource {
public:
    void attach(const FieldSource& window) { window_ = &window; }
    QString fieldText(Field field) const override;

private:
    const FieldSource* window_ = nullptr;
};

// One run of the wizard: the composer with the two images and the settings,
// the window, the name the open dialog last returned, the page sequence, the
// colour labels and the preview with its drag state, what of the cover is
// unsaved, and the connections of the window's events to their handlers
// (each run through the error display). "Выход" and the window's close box
// ask before a cover with unsaved work is thrown away.
//
// Made in this order: the composer over WindowFields, the window with the
// composer's gradient for its backdrop, the backdrop colours stored in the
// settings, the handlers, the connections.
class WizardRun {
public:
    explicit WizardRun(UserDialogs& dialogs);
    WizardRun(const WizardRun&) = delete;
    WizardRun& operator=(const WizardRun&) = delete;

    MainWindow& window() { return window_; }
    Composer& composer() { return composer_; }
    WizardSequence& sequence() { return sequence_; }
    PreviewDrag& preview() { return preview_; }
    // The full path the open dialog returned last, whether or not it opened.
    const QString& openedPath() const { return openedPath_; }

    // "Открыть изображение": the open flow, then "Далее >" enabled and the
    // file named in the title line, both only when the picture opened.
    void askForPicture();
    // A picture named on the command line or dropped on the window: the same
    // flow as if the open dialog had returned `path`, made absolute, and the
    // open dialog offers it next time.
    void openGivenPicture(const QString& path);

private:
    void connectHandlers();
    // Whether the window may close: without a cover holding unsaved work, or
    // when the user says so.
    bool mayClose();
    void showOpened(OpenOutcome outcome);
    // Opens a chosen file into the composer's two images.
    std::function<void(const QString&)> openIntoImages();

    WindowFields fields_;
    Composer composer_{fields_};
    MainWindow window_;
    QString openedPath_;
    PreviewDrag preview_{window_, composer_};
    ColorPickers colorPickers_;
    UnsavedCover unsaved_{window_, composer_};
    WizardSequence sequence_{window_, composer_, preview_, openedPath_, unsaved_};
};

} // namespace quill
