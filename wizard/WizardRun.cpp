#include "WizardRun.h"

#include "PictureOpener.h"

#include <QFileInfo>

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
    : form_(dialogs, composer_.gradient()), colorPickers_(form_, composer_.Settings, dialogs)
{
    fields_.attach(form_);
    composer_.Settings.useBackdropColors();
    connectHandlers();
}

void WizardRun::btnOpenClick()
{
    showOpened(openChosenPicture(form_.dialogs(), openedPath_, openIntoImages()));
}

void WizardRun::openGivenPicture(const QString& path)
{
    const QString fullPath = path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
    form_.dialogs().rememberOpenedPicture(fullPath);
    AnsweredOpenDialog answered(form_.dialogs(), fullPath);
    showOpened(openChosenPicture(answered, openedPath_, openIntoImages()));
}

std::function<void(const QString&)> WizardRun::openIntoImages()
{
    return [this](const QString& path) {
        composer_.openPicture([&] { return openPictureFile(path); });
    };
}

void WizardRun::showOpened(OpenOutcome outcome)
{
    if (outcome != OpenOutcome::Opened)
        return;
    form_.btnForv->setEnabled(true);
    form_.Caption->setText(titleForPath(openedPath_));
}

void WizardRun::connectHandlers()
{
    TMainForm& f = form_;
    f.bindHandler(f.btnForv, &QPushButton::clicked, [this] { sequence_.btnForvClick(); });
    f.bindHandler(f.btnPrev, &QPushButton::clicked, [this] { sequence_.btnPrevClick(); });
    f.bindHandler(f.btnOpen, &QPushButton::clicked, [this] { btnOpenClick(); });
    f.bindHandler(&f, &TMainForm::pictureDropped,
                  [this](const QString& path) { openGivenPicture(path); });

    f.bindHandler(f.Label20, &ClickableLabel::clicked, [this] { colorPickers_.Label20Click(); });
    f.bindHandler(f.Label13, &ClickableLabel::clicked, [this] { colorPickers_.Label13Click(); });
    f.bindHandler(f.Label15, &ClickableLabel::clicked, [this] { colorPickers_.Label15Click(); });
    f.bindHandler(f.Label14, &ClickableLabel::clicked, [this] { colorPickers_.Label14Click(); });

    f.bindHandler(f.Preview, &PreviewView::mousePressed,
                  [this](int x, int y) { preview_.PreviewMouseDown(x, y); });
    f.bindHandler(f.Preview, &PreviewView::mouseMoved,
                  [this](int x, int y) { preview_.PreviewMouseMove(x, y); });
    f.bindHandler(f.Preview, &PreviewView::mouseReleased,
                  [this](int, int) { preview_.PreviewMouseUp(); });
}

} // namespace quill
