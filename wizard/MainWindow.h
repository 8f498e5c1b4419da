#pragma once

#include "AutoSizeLabel.h"
#include "BevelPanel.h"
#include "BitmapView.h"
#include "Dialogs.h"
#include "ErrorDisplay.h"
#include "Fields.h"
#include "FittedPictureView.h"
#include "FocusRingStyle.h"
#include "Gradient.h"
#include "PreviewView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <functional>

class QCloseEvent;
class QDropEvent;
class QLabel;
class QShowEvent;

namespace quill {

enum class Page : uint8_t;

// The title line: "Мастер создания обложек" on its own before a picture is
// opened, then followed by ": " and the opened file's name (fileNameOf).
QString wizardTitle();
QString titleForPath(const QString& path);

// The wizard's one window. Its components are its own; others reach them
// through what the window offers below, tests and UI automation by their
// objectNames. The window is also the FieldSource of the cover's settings:
// each edit field carries its field's name as objectName.
//
// Every event handler connected through bindHandler runs through the error
// display: a failure ends the handler, is shown in the failure box, and the
// event loop goes on.
class MainWindow : public QWidget, public FieldSource {
    Q_OBJECT
public:
    // Builds every component, then runs arrangeComponents: fixes the client area at
    // 640 × 480, sets `gradient` for the backdrop and paints it once into backdropView,
    // and lays the components out.
    MainWindow(UserDialogs& dialogs, Gradient& gradient, QWidget* parent = nullptr);

    QString fieldText(Field field) const override;
    QLineEdit* field(Field field) const { return fields_[size_t(field)]; }

    UserDialogs& dialogs() const { return dialogs_; }

    // Connects a signal of one of the window's components to a handler run
    // through the error display (see connectHandler).
    template <typename Sender, typename Signal, typename Handler>
    QMetaObject::Connection bindHandler(const Sender* sender, Signal signal, Handler handler)
    {
        return connectHandler(sender, signal, this, dialogs_, std::move(handler));
    }

    // Places the first page's panel (picturePanel) in the panel column: below the
    // page name, down to the buttons. Every other page's panel takes its place.
    void placeFirstPage();

    // The picture area as the window lays it out: the welcome picture's
    // place, and the preview's before any fit.
    QRect initialPreviewBox() const;

    // The title line for an opened file: titleForPath, with the file's name
    // shortened in its middle by "…" where the whole would pass the window's
    // right edge; the whole title is then the title line's tooltip.
    void showTitleFor(const QString& path);

    // Shows the window centred on its screen, its frame offering closing and
    // moving only.
    void showCentred();

    // "Выход": closes the window as its frame's close box does, which ends
    // the event loop once the question before closing, if any, lets it.
    void exitWizard();
    // Closes the window without asking anything (an ending signal).
    void closeWithoutAsking();
    // Asked before "Выход" or the close box closes the window: whether it
    // may close. Not asked by closeWithoutAsking.
    void setCloseQuestion(std::function<bool()> mayClose) { mayClose_ = std::move(mayClose); }

    // The Saved page says where the cover went: the file's name, and its
    // whole path as the tooltip.
    void showSavedFile(const QString& path);

    // The preview of the cover, which dragging moves the picture in.
    PreviewView* preview() const { return previewView; }
    // The height of the title line, which the preview's fit leaves free.
    int titleLineHeight() const { return titleLabel->height(); }
    // The page's own panel; null for the page that has none (Save).
    BevelPanel* pagePanel(Page page) const;
    // The picture area shows the cover's preview, or the welcome picture.
    void showCoverPreview(bool shown);
    void setPageName(const QString& name);
    void setForwardEnabled(bool enabled) { nextButton->setEnabled(enabled); }
    void setBackEnabled(bool enabled) { backButton->setEnabled(enabled); }

signals:
    // Clicks on "Далее >", "< Назад" and "Открыть изображение".
    void nextClicked();
    void backClicked();
    void openClicked();
    // Clicks on the labels that pick the four colours.
    void topColorClicked();
    void bottomColorClicked();
    void transparentColorClicked();
    void shadowColorClicked();

    // One file was dropped on the window while the first page showed. Sent
    // once the drop is over, so that the dragging program is not kept waiting
    // while the file opens or its failure shows.
    void pictureDropped(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes a drag of one local file while the first page shows, always as a
    // copy; ignores any other. Whether it took it.
    bool takeDropAsCopy(QDropEvent* event) const;
    void buildWindowComponents();
    void buildPicturePage();
    void buildSizePage();
    void buildColorsPage();
    void buildReflectionPage();
    void buildShadowPage();
    void buildSavedPage();
    void setTabOrders();
    void nameComponents();
    // The names screen readers give the edit fields: their labels' texts.
    void nameFieldsForScreenReaders();
    // The clicks that the window's own signals pass on.
    void passOnClicks();
    QPushButton* makeButton(const QString& text, QWidget* parent, int width, int height);
    QLineEdit* makeEdit(QWidget* panel, Field field, int left, int top, int width);
    void arrangeComponents(Gradient& gradient);

    // Drawn on the window, bottom to top.
    BitmapView* backdropView;
    PreviewView* previewView;
    AutoSizeLabel* pageNameLabel;
    FittedPictureView* welcomeView;
    AutoSizeLabel* titleLabel;
    AutoSizeLabel* versionLabel;

    QPushButton* nextButton;
    QPushButton* backButton;
    QPushButton* exitButton;

    // The Picture page: the picture and the caption text.
    BevelPanel* picturePanel;
    QPushButton* openButton;
    AutoSizeLabel* captionLabel;
    QLineEdit* captionEdit;

    // The Size page: the cover size.
    BevelPanel* sizePanel;
    AutoSizeLabel* sizePromptLabel;
    AutoSizeLabel* widthLabel;
    AutoSizeLabel* heightLabel;
    QLineEdit* coverWidthEdit;
    QLineEdit* coverHeightEdit;

    // The Colors page: the colours.
    BevelPanel* colorsPanel;
    ClickableLabel* topColorLabel;
    ClickableLabel* bottomColorLabel;
    ClickableLabel* transparentColorLabel;
    QLineEdit* topRedEdit;
    QLineEdit* topGreenEdit;
    QLineEdit* topBlueEdit;
    QLineEdit* bottomRedEdit;
    QLineEdit* bottomGreenEdit;
    QLineEdit* bottomBlueEdit;
    QLineEdit* transparentRedEdit;
    QLineEdit* transparentGreenEdit;
    QLineEdit* transparentBlueEdit;

    // The Reflection page.
    BevelPanel* reflectionPanel;
    AutoSizeLabel* reflectionLengthLabel;
    AutoSizeLabel* startShadingLabel;
    QLineEdit* reflectionLengthEdit;
    QLineEdit* startShadingEdit;

    // The Shadow page.
    BevelPanel* shadowPanel;
    AutoSizeLabel* shadowLengthLabel;
    AutoSizeLabel* shadowAngleLabel;
    ClickableLabel* shadowColorLabel;
    QLineEdit* shadowLengthEdit;
    QLineEdit* shadowRedEdit;
    QLineEdit* shadowGreenEdit;
    QLineEdit* shadowBlueEdit;
    QLineEdit* shadowAngleEdit;

    // The Saved page: where the cover went.
    BevelPanel* savedPanel;
    QLabel* savedFileLabel;

    UserDialogs& dialogs_;
    // The style of the buttons and edit fields, with the focus ring.
    FocusRingStyle* focusRingStyle_;
    std::array<QLineEdit*, FieldCount> fields_{};
    std::function<bool()> mayClose_;
    bool closingUnasked_ = false;
};

} // namespace quill
