#pragma once

#include "AutoSizeLabel.h"
#include "BevelPanel.h"
#include "BitmapView.h"
#include "Dialogs.h"
#include "ErrorDisplay.h"
#include "Fields.h"
#include "FittedPictureView.h"
#include "Gradient.h"
#include "PreviewView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>

class QMimeData;

namespace quill {

// The wizard's one window. Every component is a public member under its own
// name so that the page sequence, the passes' field reads, the preview and
// the picture handlers reach it. The window is also the FieldSource of the
// cover's settings: each edit field carries its field's name as objectName.
//
// Every event handler connected through bindHandler runs through the error
// display: a failure ends the handler, is shown in the failure box, and the
// event loop goes on.
class TMainForm : public QWidget, public FieldSource {
    Q_OBJECT
public:
    // Builds every component, then runs FormCreate: fixes the client area at
    // 640 × 480, sets `gradient` for the backdrop and paints it once into BG,
    // and lays the components out.
    TMainForm(UserDialogs& dialogs, Gradient& gradient, QWidget* parent = nullptr);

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

    // Places the first page's panel (LoadImg) in the panel column: below the
    // page name, down to the buttons. Every other page's panel takes its place.
    void placeFirstPage();

    // Shows the window centred on its screen, its frame offering closing and
    // moving only.
    void showCentred();

    // Closes the window, which ends the event loop; nothing is asked.
    void btnExitClick();

    // Drawn on the window, bottom to top.
    BitmapView* BG;
    PreviewView* Preview;
    AutoSizeLabel* CurCaption;
    FittedPictureView* Image1;
    AutoSizeLabel* Caption;
    AutoSizeLabel* Label1;

    QPushButton* btnForv;
    QPushButton* btnPrev;
    QPushButton* btnExit;

    // Page 0: the picture and the caption text.
    BevelPanel* LoadImg;
    QPushButton* btnOpen;
    AutoSizeLabel* Label2;
    QLineEdit* InnerText;

    // Page 1: the cover size.
    BevelPanel* SetSize;
    AutoSizeLabel* Label3;
    AutoSizeLabel* Label4;
    AutoSizeLabel* Label5;
    QLineEdit* txtWide;
    QLineEdit* txtHigh;

    // Page 2: the colours.
    BevelPanel* Colors;
    ClickableLabel* Label20;
    ClickableLabel* Label13;
    ClickableLabel* Label15;
    QLineEdit* txtTopRed;
    QLineEdit* txtTopGreen;
    QLineEdit* txtTopBlue;
    QLineEdit* txtBottomRed;
    QLineEdit* txtBottomGreen;
    QLineEdit* txtBottomBlue;
    QLineEdit* txtTransRed;
    QLineEdit* txtTransGreen;
    QLineEdit* txtTransBlue;

    // Page 3: the reflection.
    BevelPanel* Mirrors;
    AutoSizeLabel* Label7;
    AutoSizeLabel* Label8;
    QLineEdit* txtMirrorLen;
    QLineEdit* txtStartShading;

    // Page 4: the shadow.
    BevelPanel* Shadows;
    AutoSizeLabel* Label10;
    AutoSizeLabel* Label11;
    ClickableLabel* Label14;
    QLineEdit* txtShadowLen;
    QLineEdit* txtShadRed;
    QLineEdit* txtShadGreen;
    QLineEdit* txtShadBlue;
    QLineEdit* txtAngle;

signals:
    // One file was dropped on the window while the first page showed. Sent
    // once the drop is over, so that the dragging program is not kept waiting
    // while the file opens or its failure shows.
    void pictureDropped(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool acceptsDrop(const QMimeData* data) const;
    void buildWindowComponents();
    void buildLoadPage();
    void buildSizePage();
    void buildColorsPage();
    void buildMirrorPage();
    void buildShadowPage();
    void setTabOrders();
    QLineEdit* makeEdit(QWidget* panel, Field field, int left, int top, int width);
    void FormCreate(Gradient& gradient);

    UserDialogs& dialogs_;
    std::array<QLineEdit*, FieldCount> fields_{};
};

} // namespace quill
