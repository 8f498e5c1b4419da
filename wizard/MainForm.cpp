/*
 * Builds and lays out the wizard's fixed 640 × 480 window: backdrop, captions, picture views,
 * navigation buttons and five page panels, of which only the first is shown. The constructor
 * creates the widgets, chains the tab order and only then calls FormCreate, which places them by
 * their measured sizes. Each edit field is also recorded in fields_ under its Field, and fieldText
 * reads it from there. A dropped file is not opened here but announced through the pictureDropped
 * signal.
 */
#include "MainForm.h"

#include "Backdrop.h"
#include "WelcomePicture.h"
#include "WindowManagerHints.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QScreen>
#include <QStyle>
#include <limits>

namespace quill {
namespace {

constexpr int ClientWidth = 640;
constexpr int ClientHeight = 480;
constexpr int PanelWidth = 300;
constexpr int EditHeight = 21;

// The path of the one local file `data` carries, or an empty text when it
// carries anything else.
QString droppedFile(const QMimeData* data)
{
    // The order matters: front() is valid only once the list is known to hold one entry. Two
    // files, or a web address, give the empty text.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile())
        return QString();
    return data->urls().front().toLocalFile();
}

const QColor RedTint(255, 127, 127);
const QColor GreenTint(127, 255, 127);
const QColor BlueTint(127, 127, 255);

QFont tahoma(int pixels, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    // Pixels rather than points, because the controls stand at fixed pixel coordinates and the
    // text must fit them at any screen resolution setting.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void setBase(QLineEdit* edit, const QColor& colour)
{
    // Starts from the field's current palette, so that the black text set by makeEdit is kept.
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, colour);
    edit->setPalette(p);
}

QPushButton* makeButton(const QString& text, QWidget* parent, int width, int height)
{
    auto* button = new QPushButton(text, parent);
    button->resize(width, height);
    return button;
}

AutoSizeLabel* makeLabel(const QString& text, QWidget* parent, int left, int top)
{
    auto* label = new AutoSizeLabel(text, parent);
    label->move(left, top);
    return label;
}

ClickableLabel* makeColourLabel(const QString& text, QWidget* parent, int left, int top)
{
    auto* label = new ClickableLabel(text, parent);
    label->move(left, top);
    label->setToolTip(QStringLiteral("Для изменения цвета, щелкните сюда"));
    return label;
}

} // namespace

// CustomizeWindowHint switches off the default title bar, so the window gets just the parts
// listed: title, system menu and close button, with no minimise or maximise.
TMainForm::TMainForm(UserDialogs& dialogs, Gradient& gradient, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs)
{
    setWindowTitle(QStringLiteral("Quillbox"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    // Child widgets inherit this palette, which is what makes the captions and panel labels white
    // on black.
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    setFont(tahoma(11, false));
    setAcceptDrops(true);

    // Creation order is stacking order: the graphic components first, then
    // the buttons and panels above them.
    buildWindowComponents();
    btnForv = makeButton(QStringLiteral("Далее >"), this, 75, 25);
    btnPrev = makeButton(QStringLiteral("< Назад"), this, 75, 25);
    btnExit = makeButton(QStringLiteral("Выход"), this, 75, 25);
    btnForv->setEnabled(false);
    btnPrev->setEnabled(false);
    buildLoadPage();
    buildSizePage();
    buildColorsPage();
    buildMirrorPage();
    buildShadowPage();
    setTabOrders();

    bindHandler(btnExit, &QPushButton::clicked, [this] { btnExitClick(); });

    // Must come last: it reads the heights of captions and buttons and moves panels, all of which
    // have to exist by then.
    FormCreate(gradient);
}

void TMainForm::buildWindowComponents()
{
    BG = new BitmapView(this);

    // Preview and the welcome picture get the same place in FormCreate, so this one starts hidden
    // to leave the other in view.
    Preview = new PreviewView(this);
    Preview->setToolTip(
        QStringLiteral("Нажмите и удерживайте кнопку мыши, чтобы переместить картинку"));
    Preview->hide();

    CurCaption = new AutoSizeLabel(QStringLiteral("Загрузка изображения"), this);
    CurCaption->setFont(tahoma(21, true));
    CurCaption->move(0, 39);

    Image1 = new FittedPictureView(this);
    Image1->setPicture(welcomePicture());

    Caption = new AutoSizeLabel(QStringLiteral("Мастер создания обложек"), this);
    Caption->setFont(tahoma(27, true));
    Caption->move(0, 0);

    Label1 = new AutoSizeLabel(QStringLiteral("Quillbox " QUILLBOX_VERSION), this);
    Label1->setFont(tahoma(13, false));
}

// Creates one field, finds its default text and object name from `field`, and registers it. Every
// Field needs one such call before fieldText is asked for it, since that lookup does not check for
// null.
QLineEdit* TMainForm::makeEdit(QWidget* panel, Field field, int left, int top, int width)
{
    auto* edit = new QLineEdit(defaultFieldText(field), panel);
    // The name by which findChild and UI automation reach the field.
    edit->setObjectName(fieldName(field));
    // Free text of any length: only the conversion decides what is valid.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setGeometry(left, top, width, EditHeight);
    edit->setFont(tahoma(11, false));
    QPalette p = edit->palette();
    // Set on the field itself, so that its text stays black whatever it inherits from the window.
    p.setColor(QPalette::Text, Qt::black);
    edit->setPalette(p);
    fields_[size_t(field)] = edit;
    return edit;
}

void TMainForm::buildLoadPage()
{
    LoadImg = new BevelPanel(Bevel::None, Bevel::Lowered, this);
    // Only the width counts here: placeFirstPage keeps it and works out the height.
    LoadImg->resize(PanelWidth, LoadImg->height());
    btnOpen = makeButton(QStringLiteral("Открыть изображение"), LoadImg, 122, 22);
    btnOpen->move(96, 19);
    Label2 = makeLabel(QStringLiteral("Текст для подписи картинки"), LoadImg, 8, 79);
    InnerText = makeEdit(LoadImg, Field::InnerText, 161, 76, 134);
}

void TMainForm::buildSizePage()
{
    SetSize = new BevelPanel(Bevel::None, Bevel::Lowered, this);
    Label3 = makeLabel(QStringLiteral("Введите размеры обложки "), SetSize, 15, 8);
    Label4 = makeLabel(QStringLiteral("Ширина"), SetSize, 80, 38);
    Label5 = makeLabel(QStringLiteral("Высота"), SetSize, 80, 70);
    txtWide = makeEdit(SetSize, Field::txtWide, 142, 35, 67);
    txtHigh = makeEdit(SetSize, Field::txtHigh, 142, 67, 67);
}

void TMainForm::buildColorsPage()
{
    // One row per colour: a clickable label, then red, green and blue in columns at 107, 151 and
    // 195. Each field is 30 wide, which leaves gaps of 14 pixels.
    Colors = new BevelPanel(Bevel::None, Bevel::Lowered, this);
    Label20 = makeColourLabel(QStringLiteral("Цвет фона сверху"), Colors, 8, 10);
    Label13 = makeColourLabel(QStringLiteral("Цвет фона снизу"), Colors, 15, 44);
    Label15 = makeColourLabel(QStringLiteral("Прозрачный цвет"), Colors, 12, 80);
    txtTopRed = makeEdit(Colors, Field::txtTopRed, 107, 10, 30);
    txtTopGreen = makeEdit(Colors, Field::txtTopGreen, 151, 10, 30);
    txtTopBlue = makeEdit(Colors, Field::txtTopBlue, 195, 10, 30);
    txtBottomRed = makeEdit(Colors, Field::txtBottomRed, 107, 44, 30);
    txtBottomGreen = makeEdit(Colors, Field::txtBottomGreen, 151, 44, 30);
    txtBottomBlue = makeEdit(Colors, Field::txtBottomBlue, 195, 44, 30);
    txtTransRed = makeEdit(Colors, Field::txtTransRed, 107, 79, 30);
    txtTransGreen = makeEdit(Colors, Field::txtTransGreen, 151, 79, 30);
    txtTransBlue = makeEdit(Colors, Field::txtTransBlue, 195, 79, 30);
    // The channel fields have no captions of their own; the tint tells which channel each one
    // holds.
    for (QLineEdit* edit : {txtTopRed, txtBottomRed, txtTransRed})
        setBase(edit, RedTint);
    for (QLineEdit* edit : {txtTopGreen, txtBottomGreen, txtTransGreen})
        setBase(edit, GreenTint);
    for (QLineEdit* edit : {txtTopBlue, txtBottomBlue, txtTransBlue})
        setBase(edit, BlueTint);
}

void TMainForm::buildMirrorPage()
{
    Mirrors = new BevelPanel(Bevel::None, Bevel::Lowered, this);
    Label7 = makeLabel(QStringLiteral("Длина затенения"), Mirrors, 80, 30);
    Label8 = makeLabel(QStringLiteral("Начальное затенение"), Mirrors, 56, 65);
    txtMirrorLen = makeEdit(Mirrors, Field::txtMirrorLen, 174, 27, 67);
    txtStartShading = makeEdit(Mirrors, Field::txtStartShading, 173, 60, 67);
    setBase(txtMirrorLen, Qt::white);
    setBase(txtStartShading, Qt::white);
}

void TMainForm::buildShadowPage()
{
    // The one panel here with an outer bevel, so its inner bevel lies a pixel further in than on
    // the other pages.
    Shadows = new BevelPanel(Bevel::Raised, Bevel::Lowered, this);
    Label10 = makeLabel(QStringLiteral("Длина тени"), Shadows, 133, 20);
    Label11 = makeLabel(QStringLiteral("Угол наклона от вертикали"), Shadows, 48, 54);
    Label14 = makeColourLabel(QStringLiteral("Цвет тени"), Shadows, 64, 91);
    txtShadowLen = makeEdit(Shadows, Field::txtShadowLen, 206, 17, 43);
    txtShadRed = makeEdit(Shadows, Field::txtShadRed, 137, 89, 33);
    txtShadGreen = makeEdit(Shadows, Field::txtShadGreen, 176, 89, 33);
    txtShadBlue = makeEdit(Shadows, Field::txtShadBlue, 215, 89, 33);
    txtAngle = makeEdit(Shadows, Field::txtAngle, 208, 51, 41);
    setBase(txtShadRed, RedTint);
    setBase(txtShadGreen, GreenTint);
    setBase(txtShadBlue, BlueTint);

    // Until a page shows them, the later panels wait hidden at the first one's place.
    for (BevelPanel* panel : {SetSize, Colors, Mirrors, Shadows}) {
        // Provisional: FormCreate gives these panels the first panel's whole geometry.
        panel->resize(PanelWidth, panel->height());
        panel->hide();
    }
}

void TMainForm::setTabOrders()
{
    // The window's buttons, then each panel's controls, panels in page order.
    QWidget* const order[] = {
        btnForv,       btnPrev,     btnExit,       btnOpen,      InnerText,    txtWide,
        txtHigh,       txtTopRed,   txtTopGreen,   txtTopBlue,   txtBottomRed, txtBottomGreen,
        txtBottomBlue, txtTransRed, txtTransGreen, txtTransBlue, txtMirrorLen, txtStartShading,
        txtShadowLen,  txtShadRed,  txtShadGreen,  txtShadBlue,  txtAngle,
    };
    // setTabOrder puts its second widget right after its first, so the chain has to be linked from
    // front to back. A new edit field belongs in the list above at its page's place.
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

QString TMainForm::fieldText(Field field) const
{
    return fields_[size_t(field)]->text();
}

// Places everything by measured sizes. The order of steps matters, as later positions are computed
// from earlier ones.
void TMainForm::FormCreate(Gradient& gradient)
{
    setFixedSize(ClientWidth, ClientHeight);

    BG->setGeometry(0, 0, ClientWidth, ClientHeight);
    // The bitmap needs its full size before painting, because the gradient is spread over the
    // bitmap's height.
    BG->bitmap() = Surface(ClientWidth, ClientHeight);
    // Painted once: neither the colour fields nor any recomposition touch it.
    paintBackdrop(BG->bitmap(), gradient);

    const int W = BG->width();
    const int H = BG->height();

    // All three buttons share the row at y = 480 - 25 - 8 = 447.
    btnForv->move(btnForv->x(), H - btnForv->height() - 8);
    btnPrev->move(btnPrev->x(), btnForv->y());
    btnExit->move(btnExit->x(), btnForv->y());
    // Placed from right to left, each from its neighbour's final position: forward at 640 - 75 - 8
    // = 557, back at 557 - 75 - 2 = 480, exit at 480 - 75 - 8 = 397.
    btnForv->move(W - btnForv->width() - 8, btnForv->y());
    btnPrev->move(btnForv->x() - btnForv->width() - 2, btnPrev->y());
    btnExit->move(btnPrev->x() - btnForv->width() - 8, btnExit->y());

    CurCaption->move(W - PanelWidth, CurCaption->y());
    CurCaption->setText(QStringLiteral("Загрузка изображения"));

    // Comes after the caption has its text and font, since the panel's top depends on the
    // caption's height.
    placeFirstPage();
    LoadImg->show();
    for (BevelPanel* panel : {SetSize, Colors, Mirrors, Shadows})
        panel->setGeometry(LoadImg->geometry());

    // Spans x from 30 to 310, clear of the panels that start at 332. The caption's height cancels
    // out in the sum, so the bottom edge is at 420 whatever the font gives.
    Preview->setGeometry(30, Caption->height() + 30, W - 360, H - 90 - Caption->height());
    Preview->hide();
    // Copied from Preview, so this has to follow its placement.
    Image1->setGeometry(Preview->geometry());

    Label1->move(8, H - 8 - Label1->height());
}

// Puts the first panel under the page caption. With a caption 26 pixels high, top is 39 + 26 + 8 =
// 73 and the height 480 - 73 - 25 - 16 = 366. The bottom edge is then at 439, 8 pixels above the
// buttons, and stays there for any caption height.
void TMainForm::placeFirstPage()
{
    const int top = CurCaption->y() + CurCaption->height() + 8;
    LoadImg->setGeometry(BG->width() - PanelWidth - 8, top, LoadImg->width(),
                         BG->height() - top - btnForv->height() - 16);
}

void TMainForm::showCentred()
{
    // The available area leaves out task bars and docks: one of 1920 × 1080 puts the window at
    // (640, 300). Without a screen the position is left as it is.
    if (QScreen* s = screen())
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), s->availableGeometry()));
    askForCloseAndMoveOnly(*this);
    show();
}

void TMainForm::btnExitClick()
{
    // Takes the same path as the title bar's close box, through the window's close event.
    close();
}

bool TMainForm::acceptsDrop(const QMimeData* data) const
{
    // Pictures are opened on the first page only, as with "Открыть изображение".
    return LoadImg->isVisibleTo(this) && !droppedFile(data).isEmpty();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Without acceptance here Qt delivers no drop, and the pointer shows the refusal during the
    // drag.
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event)
{
    // Asked again, since the page may have changed since the drag entered.
    if (!acceptsDrop(event->mimeData()))
        return;
    event->acceptProposedAction();
    // Taken as a copy now, because the event and its data are gone when the queued call runs.
    const QString path = droppedFile(event->mimeData());
    // Queued so that the drop is finished, and its source released, before a handler starts
    // opening the picture or shows a dialog. With the window as context, the call is dropped if
    // the window is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, path] { emit pictureDropped(path); }, Qt::QueuedConnection);
}

} // namespace quill
