#include "WizardRun.h"

#include "OpenPicture.h"

namespace quill {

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
    if (openPictureInto(form_.dialogs(), openedPath_, composer_.Picture, composer_.Cover) !=
        OpenOutcome::Opened)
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
