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
    std::optional<QString> openPicture() override { return path_; }
    std::optional<QString> savePicture(const QString& proposedName) override
    {
        return dialogs_.savePicture(proposedName);
    }
    std::optional<ColorRef> pickColor(ColorRef initial) override
    {
        return dialogs_.pickColor(initial);
    }
    void showError(const QString& text) override { dialogs_.showError(text); }

private:
    UserDialogs& dialogs_;
    QString path_;
};

} // namespace

QString WindowFields::fieldText(Field field) const
{
    Q_ASSERT(window_ != nullptr);
    return window_ != nullptr ? window_->fieldText(field) : QString();
}

WizardRun::WizardRun(UserDialogs& dialogs)
    : window_(dialogs, composer_.gradient()), colorPickers_(window_, composer_.settings, dialogs)
{
    fields_.attach(window_);
    composer_.settings.useBackdropColors();
    connectHandlers();
}

void WizardRun::askForPicture()
{
    showOpened(openChosenPicture(window_.dialogs(), openedPath_, openIntoImages()));
}

void WizardRun::openGivenPicture(const QString& path)
{
    const QString fullPath = absoluteFilePath(path);
    window_.dialogs().rememberOpenedPicture(fullPath);
    AnsweredOpenDialog answered(window_.dialogs(), fullPath);
    showOpened(openChosenPicture(answered, openedPath_, openIntoImages()));
}

std::function<void(const QString&)> WizardRun::openIntoImages()
{
    return [this](const QString& path) {
        composer_.openPicture([&](TransparentPixels& marks) {
            return openAnyPictureFile(
                path, [this] { return composer_.settings.transparentColor.asColorRef(); }, &marks);
        });
    };
}

void WizardRun::showOpened(OpenOutcome outcome)
{
    if (outcome != OpenOutcome::Opened)
        return;
    window_.setForwardEnabled(true);
    window_.showTitleFor(openedPath_);
}

void WizardRun::connectHandlers()
{
    MainWindow& f = window_;
    f.bindHandler(&f, &MainWindow::nextClicked, [this] { sequence_.goForward(); });
    f.bindHandler(&f, &MainWindow::backClicked, [this] { sequence_.goBack(); });
    f.bindHandler(&f, &MainWindow::openClicked, [this] { askForPicture(); });
    f.bindHandler(&f, &MainWindow::pictureDropped,
                  [this](const QString& path) { openGivenPicture(path); });

    f.bindHandler(&f, &MainWindow::topColorClicked, [this] { colorPickers_.pickTopColor(); });
    f.bindHandler(&f, &MainWindow::bottomColorClicked, [this] { colorPickers_.pickBottomColor(); });
    f.bindHandler(&f, &MainWindow::transparentColorClicked,
                  [this] { colorPickers_.pickTransparentColor(); });
    f.bindHandler(&f, &MainWindow::shadowColorClicked, [this] { colorPickers_.pickShadowColor(); });

    f.bindHandler(
        f.preview(), &PreviewView::mousePressed,
        [this](int x, int y, Qt::MouseButton button) { preview_.startDrag(x, y, button); });
    f.bindHandler(f.preview(), &PreviewView::mouseMoved,
                  [this](int x, int y, Qt::MouseButtons held) { preview_.dragTo(x, y, held); });
    f.bindHandler(f.preview(), &PreviewView::mouseReleased,
                  [this](int, int, Qt::MouseButton) { preview_.endDrag(); });
}

} // namespace quill
