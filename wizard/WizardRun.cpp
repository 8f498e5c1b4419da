/*
 * Joins the composer, the window and the page sequence into one running wizard and binds the
 * window's events to them. A picture chosen in the dialog and one given by path go through the
 * same opening flow and end in showOpened; a given path only takes the place of the dialog's
 * answer. Page buttons go to the sequence, colour clicks to the pickers and mouse events on the
 * preview to the drag. Closing first asks the unsaved-work tracker, and then the user if there is
 * something to lose.
 */
#include "WizardRun.h"

#include "FileName.h"
#include "QtFormatPicture.h"

namespace quill {
namespace {

// The open dialog with its answer given beforehand; every other dialog is the
// window's own.
class AnsweredOpenDialog : public UserDialogs {
public:
    AnsweredOpenDialog(UserDialogs& dialogs, QString path)
        : dialogs_(dialogs), path_(std::move(path))
    {}
    // Gives the same path however often it is asked, and never the empty answer of a cancelled
    // dialog.
    std::optional<QString> openPicture() override { return path_; }
    std::optional<QString> savePicture(const QString& folder, const QString& proposedName,
                                       const SaveNameCheck& check) override
    {
        return dialogs_.savePicture(folder, proposedName, check);
    }
    std::optional<ColorRef> pickColor(ColorRef initial) override
    {
        return dialogs_.pickColor(initial);
    }
    void showError(const QString& text) override { dialogs_.showError(text); }
    void showNote(const QString& text) override { dialogs_.showNote(text); }
    bool askYesOrNo(const QString& question) override { return dialogs_.askYesOrNo(question); }

private:
    UserDialogs& dialogs_;
    QString path_;
};

} // namespace

QString WindowFields::fieldText(Field field) const
{
    Q_ASSERT(window_ != nullptr);
    // Where assertions are compiled out, a source with no window attached gives an empty text
    // instead of dereferencing null.
    return window_ != nullptr ? window_->fieldText(field) : QString();
}

// Members are built in the order the class declares them, so composer_ already exists when its
// gradient is handed to window_. Moving window_ above composer_ would break this.
WizardRun::WizardRun(UserDialogs& dialogs)
    : window_(dialogs, composer_.gradient()), colorPickers_(window_, composer_.settings, dialogs)
{
    fields_.attach(window_);
    composer_.settings.useBackdropColors();
    connectHandlers();
    window_.setCloseQuestion([this] { return mayClose(); });
}

bool WizardRun::mayClose()
{
    // A cover without unsaved work closes without a question; otherwise the user's yes lets the
    // window close.
    if (!unsaved_.holdsUnsavedWork())
        return true;
    return window_.dialogs().askYesOrNo(
        QStringLiteral("Обложка изменена и не сохранена. Выйти без сохранения?"));
}

void WizardRun::askForPicture()
{
    showOpened(openChosenPicture(window_.dialogs(), openedPath_, openIntoImages()));
}

void WizardRun::openGivenPicture(const QString& path)
{
    // Made absolute first, so that the dialog's memory and the opening flow get the same full
    // path.
    const QString fullPath = absoluteFilePath(path);
    // Remembered before the opening is tried, so a picture that then fails to open is remembered
    // as well.
    window_.dialogs().rememberOpenedPicture(fullPath);
    AnsweredOpenDialog answered(window_.dialogs(), fullPath);
    showOpened(openChosenPicture(answered, openedPath_, openIntoImages()));
}

std::function<void(const QString&)> WizardRun::openIntoImages()
{
    // The colour is handed over as a function, so the transparent colour setting is read when the
    // loader asks for it, not when the opening starts. The marks belong to the composer, which
    // passes them in for the loader.
    return [this](const QString& path) {
        composer_.openPicture([&](TransparentPixels& marks) {
            return openAnyPictureFile(
                path, [this] { return composer_.settings.transparentColor.asColorRef(); }, &marks);
        });
    };
}

void WizardRun::showOpened(OpenOutcome outcome)
{
    // Any other outcome leaves the unsaved state, the forward button and the title as they were.
    if (outcome != OpenOutcome::Opened)
        return;
    unsaved_.pictureOpened();
    window_.setForwardEnabled(true);
    window_.showTitleFor(openedPath_);
}

void WizardRun::connectHandlers()
{
    // The handlers capture `this`, which is one reason a WizardRun must not be copied: a copy's
    // window would call back into the first object.
    MainWindow& window = window_;
    window.bindHandler(&window, &MainWindow::nextClicked, [this] { sequence_.goForward(); });
    window.bindHandler(&window, &MainWindow::backClicked, [this] { sequence_.goBack(); });
    window.bindHandler(&window, &MainWindow::openClicked, [this] { askForPicture(); });
    window.bindHandler(&window, &MainWindow::pictureDropped,
                       [this](const QString& path) { openGivenPicture(path); });

    window.bindHandler(&window, &MainWindow::topColorClicked,
                       [this] { colorPickers_.pickTopColor(); });
    window.bindHandler(&window, &MainWindow::bottomColorClicked,
                       [this] { colorPickers_.pickBottomColor(); });
    window.bindHandler(&window, &MainWindow::transparentColorClicked,
                       [this] { colorPickers_.pickTransparentColor(); });
    window.bindHandler(&window, &MainWindow::shadowColorClicked,
                       [this] { colorPickers_.pickShadowColor(); });

    window.bindHandler(
        window.preview(), &PreviewView::mousePressed,
        [this](int x, int y, Qt::MouseButton button) { preview_.startDrag(x, y, button); });
    window.bindHandler(window.preview(), &PreviewView::mouseMoved,
                       [this](int x, int y, Qt::MouseButtons held) {
                           // A drag can fail on a field that belongs to another page, so the page
                           // with that field is brought up first.
                           try {
                               preview_.dragTo(x, y, held);
                           } catch (const FieldFailure& failure) {
                               // Named, as after a failed step forward.
                               sequence_.showFailedField(failure.field());
                               // Passed on so that the error display around the handler still
                               // reports the failure.
                               throw;
                           }
                       });
    window.bindHandler(window.preview(), &PreviewView::mouseReleased,
                       [this](int, int, Qt::MouseButton) { preview_.endDrag(); });
}

} // namespace quill
