/*
 * Builds and lays out the wizard's single fixed-size window, reads its edit fields, and turns user
 * input into clicks, closes and dropped files for others to act on. The constructor works in a
 * strict order: components are created, then linked for tabbing and naming, then connected, and
 * placed last, because each later step uses the pointers and sizes left by the earlier ones. Edits
 * are registered in fields_ by makeEdit, and fieldText reads them back from there. Page panels
 * share one rectangle, and pagePanel tells which panel belongs to a page. A drag passes the filter
 * on the window's handle first and then the drag handlers, which share one test for what may be
 * dropped.
 */
#include "MainWindow.h"

#include "Backdrop.h"
#include "FileName.h"
#include "FileNameBytes.h"
#include "PreviewFit.h"
#include "WelcomePicture.h"
#include "WindowManagerHints.h"
#include "WizardSequence.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <vector>

namespace quill {
namespace {

// The client area in pixels. Positions are computed from these sizes and from fixed pixel offsets,
// so the window is never resized by the user.
constexpr int ClientWidth = 640;
constexpr int ClientHeight = 480;
constexpr int EditHeight = 21;

// The path of the one local file `data` carries, or an empty text when it
// carries anything else.
QString droppedFile(const QMimeData* data)
{
    // Text without URLs, two files at once and a web link each give an empty text; callers treat
    // that as "not droppable".
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile())
        return QString();
    return data->urls().front().toLocalFile();
}

// Qt answers a drag only with an action the source offered, so a source that
// offers moving alone would be told that its file was moved, and may delete
// it. The window only ever reads the file, so copying is always possible:
// it is added to the window system's drag events before Qt reads them.
class CopyAlwaysOffered : public QDropEvent {
public:
    // Adds to the offered actions without removing any: a source offering only moving (value 2)
    // ends up offering copying and moving (2 | 1 = 3). It changes the event in place, so it has to
    // run before Qt works out its answer.
    static void offerCopy(QDropEvent& event)
    {
        // A member pointer formed here reaches the offered actions of any drop event.
        event.*(&CopyAlwaysOffered::m_actions) |= Qt::CopyAction;
    }
};

// Backgrounds for the red, green and blue fields. Each keeps its own channel at 255 and lifts the
// other two to 127, light enough for the black text set in makeEdit.
const QColor RedTint(255, 127, 127);
const QColor GreenTint(127, 255, 127);
const QColor BlueTint(127, 127, 255);

// The size is in pixels, not points, so that text keeps its proportion to the pixel coordinates
// used for the layout whatever the screen's font scaling.
QFont tahoma(int pixels, bool bold)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Changes a copy of the edit's present palette, so other roles, such as the black text from
// makeEdit, survive.
void setBase(QLineEdit* edit, const QColor& color)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, color);
    edit->setPalette(p);
}

// The parent owns the label and deletes it; the position is relative to the parent, here a page's
// panel.
AutoSizeLabel* makeLabel(const QString& text, QWidget* parent, int left, int top)
{
    auto* label = new AutoSizeLabel(text, parent);
    label->move(left, top);
    return label;
}

// Like makeLabel, but for a label that opens the way to changing a colour; its clicks are
// connected in passOnClicks.
ClickableLabel* makeColorLabel(const QString& text, QWidget* parent, int left, int top)
{
    auto* label = new ClickableLabel(text, parent);
    label->move(left, top);
    label->setToolTip(QStringLiteral("Для изменения цвета, щелкните сюда"));
    return label;
}

} // namespace

QString wizardTitle()
{
    return QStringLiteral("Мастер создания обложек");
}

// Gives the full title, unshortened. showTitleFor joins the same parts itself because it has to
// shorten the name alone.
QString titleForPath(const QString& path)
{
    return wizardTitle() + QStringLiteral(": ") + fileNameOf(path);
}

// Fits the title into the window by shortening only the file name, in its middle, so that the
// prefix and the name's ending stay readable. It needs the backdrop's final width, so it is meant
// for use after arrangeComponents.
void MainWindow::showTitleFor(const QString& path)
{
    const QString prefix = wizardTitle() + QStringLiteral(": ");
    const QString name = fileNameOf(path);
    const QFontMetrics metrics(titleLabel->font());
    // What the label adds around its text, and a margin at the window's edge.
    const int frame =
        titleLabel->sizeHint().width() - metrics.horizontalAdvance(titleLabel->text());
    // With the label at x = 0, a frame of 4 and a prefix 400 pixels wide, 640 - 0 - 4 - 8 - 400
    // leaves 228 pixels for the name. A very wide prefix can make this negative, hence the lower
    // bound of 0 below.
    const int room =
        backdropView->width() - titleLabel->x() - frame - 8 - metrics.horizontalAdvance(prefix);
    const QString shown = metrics.elidedText(name, Qt::ElideMiddle, std::max(room, 0));
    titleLabel->setText(prefix + shown);
    // The tooltip carries the full title only when something was cut; otherwise an earlier, longer
    // name's tooltip is cleared.
    titleLabel->setToolTip(shown == name ? QString() : prefix + name);
}

// The window flags ask for a title bar with a system menu and a close button but leave out
// minimising and maximising, in keeping with the fixed client area.
MainWindow::MainWindow(UserDialogs& dialogs, Gradient& gradient, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs), focusRingStyle_(new FocusRingStyle())
{
    // Setting a style on a widget does not hand over its ownership, so the window owns this one
    // instance, which makeButton and makeEdit share. It must exist before the first of those
    // calls.
    focusRingStyle_->setParent(this);
    installAccessibleLabels();
    setWindowTitle(QStringLiteral("Quillbox"));
    QPalette p = palette();
    // Children inherit the palette and the font set here unless they set their own, which gives
    // plain labels white text on the dark backdrop.
    p.setColor(QPalette::Window, Qt::black);
    p.setColor(QPalette::WindowText, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    setFont(tahoma(11, false));
    setAcceptDrops(true);

    // Creation order is stacking order: the graphic components first, then
    // the buttons and panels above them.
    buildWindowComponents();
    nextButton = makeButton(QStringLiteral("Далее >"), this, 75, 25);
    backButton = makeButton(QStringLiteral("< Назад"), this, 75, 25);
    exitButton = makeButton(QStringLiteral("Выход"), this, 75, 25);
    // Both start disabled: there is no page before the first, and going on has to be enabled from
    // elsewhere. Enter in a field respects this too.
    nextButton->setEnabled(false);
    backButton->setEnabled(false);
    buildPicturePage();
    buildSizePage();
    buildColorsPage();
    buildReflectionPage();
    buildShadowPage();
    buildSavedPage();
    // These three steps read the pointers of controls from several pages, so they must follow the
    // last build call.
    setTabOrders();
    nameComponents();
    nameFieldsForScreenReaders();

    bindHandler(exitButton, &QPushButton::clicked, [this] { exitWizard(); });
    passOnClicks();

    // Comes last because positions depend on the sizes the components got while being built.
    arrangeComponents(gradient);
}

// Hands each click on to a member of the window itself, so that code reacting to it need not know
// which button or label was pressed. Leaving is handled apart, in the constructor, since the
// window can do that by itself.
void MainWindow::passOnClicks()
{
    connect(nextButton, &QPushButton::clicked, this, &MainWindow::nextClicked);
    connect(backButton, &QPushButton::clicked, this, &MainWindow::backClicked);
    connect(openButton, &QPushButton::clicked, this, &MainWindow::openClicked);
    connect(topColorLabel, &ClickableLabel::clicked, this, &MainWindow::topColorClicked);
    connect(bottomColorLabel, &ClickableLabel::clicked, this, &MainWindow::bottomColorClicked);
    connect(transparentColorLabel, &ClickableLabel::clicked, this,
            &MainWindow::transparentColorClicked);
    connect(shadowColorLabel, &ClickableLabel::clicked, this, &MainWindow::shadowColorClicked);
}

void MainWindow::buildWindowComponents()
{
    backdropView = new BitmapView(this);

    previewView = new PreviewView(this);
    previewView->setToolTip(
        QStringLiteral("Нажмите и удерживайте кнопку мыши, чтобы переместить картинку"));
    // Hidden from the start; the welcome picture stands in its place until showCoverPreview swaps
    // them.
    previewView->hide();

    pageNameLabel = new AutoSizeLabel(pageName(Page::Picture), this);
    pageNameLabel->setFont(tahoma(21, true));
    // Only the y of 39 is final here. arrangeComponents moves the label to the panel column and
    // keeps this height.
    pageNameLabel->move(0, 39);

    welcomeView = new FittedPictureView(this);
    welcomeView->setPicture(welcomePicture());

    titleLabel = new AutoSizeLabel(wizardTitle(), this);
    titleLabel->setFont(tahoma(27, true));
    titleLabel->move(0, 0);

    // The two literals are joined at compile time, so QUILLBOX_VERSION must be defined as a quoted
    // string.
    versionLabel = new AutoSizeLabel(QStringLiteral("Quillbox " QUILLBOX_VERSION), this);
    versionLabel->setFont(tahoma(13, false));
}

void MainWindow::nameComponents()
{
    // The names the window's components have always had: tests and UI
    // automation find them by these. The edit fields carry their field names.
    const std::pair<QWidget*, const char*> names[] = {
        {backdropView, "BG"},           {previewView, "Preview"},
        {pageNameLabel, "CurCaption"},  {welcomeView, "Image1"},
        {titleLabel, "Caption"},        {versionLabel, "Label1"},
        {nextButton, "btnForv"},        {backButton, "btnPrev"},
        {exitButton, "btnExit"},        {picturePanel, "LoadImg"},
        {openButton, "btnOpen"},        {captionLabel, "Label2"},
        {sizePanel, "SetSize"},         {sizePromptLabel, "Label3"},
        {widthLabel, "Label4"},         {heightLabel, "Label5"},
        {colorsPanel, "Colors"},        {topColorLabel, "Label20"},
        {bottomColorLabel, "Label13"},  {transparentColorLabel, "Label15"},
        {reflectionPanel, "Mirrors"},   {reflectionLengthLabel, "Label7"},
        {startShadingLabel, "Label8"},  {shadowPanel, "Shadows"},
        {shadowLengthLabel, "Label10"}, {shadowAngleLabel, "Label11"},
        {shadowColorLabel, "Label14"},  {savedPanel, "Saved"},
        {savedFileLabel, "SavedFile"},
    };
    for (const auto& [widget, name] : names)
        widget->setObjectName(QLatin1String(name));
}

// Sets the size only; the caller or arrangeComponents gives the position.
QPushButton* MainWindow::makeButton(const QString& text, QWidget* parent, int width, int height)
{
    auto* button = new QPushButton(text, parent);
    button->resize(width, height);
    button->setStyle(focusRingStyle_);
    // Enter presses a focused button as Space does; outside a dialog Qt does
    // that only for buttons that are auto-default.
    button->setAutoDefault(true);
    return button;
}

// Creates the edit for one field, filled with its default text, and registers it for fieldText.
// The position is relative to the panel.
QLineEdit* MainWindow::makeEdit(QWidget* panel, Field field, int left, int top, int width)
{
    auto* edit = new QLineEdit(defaultFieldText(field), panel);
    edit->setStyle(focusRingStyle_);
    // Enter in a field goes on to the next page, where that can be done.
    connect(edit, &QLineEdit::returnPressed, this, [this] {
        // Goes through the button's click so that Enter takes the same path as a mouse press, and
        // does nothing while the button is disabled.
        if (nextButton->isEnabled())
            nextButton->click();
    });
    edit->setObjectName(fieldName(field));
    // Free text of any length: only the conversion decides what is valid.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setGeometry(left, top, width, EditHeight);
    edit->setFont(tahoma(11, false));
    QPalette p = edit->palette();
    p.setColor(QPalette::Text, Qt::black);
    edit->setPalette(p);
    // fieldText uses this entry without a null check, so each Field value needs a makeEdit call
    // before it is read. A second call for the same field would replace the entry and leave the
    // first edit on screen but unread.
    fields_[size_t(field)] = edit;
    return edit;
}

void MainWindow::buildPicturePage()
{
    picturePanel = new BevelPanel(Bevel::None, Bevel::Lowered, this);
    // Only the width matters here; placeFirstPage keeps it and computes the height.
    picturePanel->resize(PagePanelColumnWidth, picturePanel->height());
    openButton = makeButton(QStringLiteral("Открыть изображение"), picturePanel, 122, 22);
    openButton->move(96, 19);
    captionLabel = makeLabel(QStringLiteral("Текст для подписи картинки"), picturePanel, 8, 79);
    captionEdit = makeEdit(picturePanel, Field::Caption, 161, 76, 134);
}

void MainWindow::buildSizePage()
{
    sizePanel = new BevelPanel(Bevel::None, Bevel::Lowered, this);
    sizePromptLabel = makeLabel(QStringLiteral("Введите размеры обложки "), sizePanel, 15, 8);
    widthLabel = makeLabel(QStringLiteral("Ширина"), sizePanel, 80, 38);
    heightLabel = makeLabel(QStringLiteral("Высота"), sizePanel, 80, 70);
    coverWidthEdit = makeEdit(sizePanel, Field::CoverWidth, 142, 35, 67);
    coverHeightEdit = makeEdit(sizePanel, Field::CoverHeight, 142, 67, 67);
}

void MainWindow::buildColorsPage()
{
    colorsPanel = new BevelPanel(Bevel::None, Bevel::Lowered, this);
    topColorLabel = makeColorLabel(QStringLiteral("Цвет фона сверху"), colorsPanel, 8, 10);
    bottomColorLabel = makeColorLabel(QStringLiteral("Цвет фона снизу"), colorsPanel, 15, 44);
    transparentColorLabel = makeColorLabel(QStringLiteral("Прозрачный цвет"), colorsPanel, 12, 80);
    // Each row runs red, green, blue in columns at 107, 151 and 195, which leaves 14 pixels
    // between edits 30 wide. The tints, the tab order and the screen reader names follow the same
    // order.
    topRedEdit = makeEdit(colorsPanel, Field::TopRed, 107, 10, 30);
    topGreenEdit = makeEdit(colorsPanel, Field::TopGreen, 151, 10, 30);
    topBlueEdit = makeEdit(colorsPanel, Field::TopBlue, 195, 10, 30);
    bottomRedEdit = makeEdit(colorsPanel, Field::BottomRed, 107, 44, 30);
    bottomGreenEdit = makeEdit(colorsPanel, Field::BottomGreen, 151, 44, 30);
    bottomBlueEdit = makeEdit(colorsPanel, Field::BottomBlue, 195, 44, 30);
    transparentRedEdit = makeEdit(colorsPanel, Field::TransparentRed, 107, 79, 30);
    transparentGreenEdit = makeEdit(colorsPanel, Field::TransparentGreen, 151, 79, 30);
    transparentBlueEdit = makeEdit(colorsPanel, Field::TransparentBlue, 195, 79, 30);
    for (QLineEdit* edit : {topRedEdit, bottomRedEdit, transparentRedEdit})
        setBase(edit, RedTint);
    for (QLineEdit* edit : {topGreenEdit, bottomGreenEdit, transparentGreenEdit})
        setBase(edit, GreenTint);
    for (QLineEdit* edit : {topBlueEdit, bottomBlueEdit, transparentBlueEdit})
        setBase(edit, BlueTint);
}

void MainWindow::buildReflectionPage()
{
    reflectionPanel = new BevelPanel(Bevel::None, Bevel::Lowered, this);
    reflectionLengthLabel = makeLabel(QStringLiteral("Длина затенения"), reflectionPanel, 80, 30);
    startShadingLabel = makeLabel(QStringLiteral("Начальное затенение"), reflectionPanel, 56, 65);
    reflectionLengthEdit = makeEdit(reflectionPanel, Field::ReflectionLength, 174, 27, 67);
    startShadingEdit = makeEdit(reflectionPanel, Field::StartShading, 173, 60, 67);
    setBase(reflectionLengthEdit, Qt::white);
    setBase(startShadingEdit, Qt::white);
}

// Its colour row matches the rows of the colours page in order and tints, but with edits 33 wide.
void MainWindow::buildShadowPage()
{
    shadowPanel = new BevelPanel(Bevel::Raised, Bevel::Lowered, this);
    shadowLengthLabel = makeLabel(QStringLiteral("Длина тени"), shadowPanel, 133, 20);
    shadowAngleLabel = makeLabel(QStringLiteral("Угол наклона от вертикали"), shadowPanel, 48, 54);
    shadowColorLabel = makeColorLabel(QStringLiteral("Цвет тени"), shadowPanel, 64, 91);
    shadowLengthEdit = makeEdit(shadowPanel, Field::ShadowLength, 206, 17, 43);
    shadowRedEdit = makeEdit(shadowPanel, Field::ShadowRed, 137, 89, 33);
    shadowGreenEdit = makeEdit(shadowPanel, Field::ShadowGreen, 176, 89, 33);
    shadowBlueEdit = makeEdit(shadowPanel, Field::ShadowBlue, 215, 89, 33);
    shadowAngleEdit = makeEdit(shadowPanel, Field::ShadowAngle, 208, 51, 41);
    setBase(shadowRedEdit, RedTint);
    setBase(shadowGreenEdit, GreenTint);
    setBase(shadowBlueEdit, BlueTint);
}

// Must be the last page built, because the loop at its end touches the panels of the pages before
// it.
void MainWindow::buildSavedPage()
{
    savedPanel = new BevelPanel(Bevel::None, Bevel::Lowered, this);
    savedFileLabel = new QLabel(savedPanel);
    // Leaves 8 pixels on either side of the panel. The width is fixed, and showSavedFile shortens
    // the name to fit it.
    savedFileLabel->setGeometry(8, 10, PagePanelColumnWidth - 16, EditHeight);

    // Until a page shows them, the later panels wait hidden at the first one's place.
    for (BevelPanel* panel : {sizePanel, colorsPanel, reflectionPanel, shadowPanel, savedPanel}) {
        panel->resize(PagePanelColumnWidth, panel->height());
        panel->hide();
    }
}

// Shortens the file name in its middle to the width left after the prefix. Unlike the window's
// title, the tooltip is set even when nothing was cut, since it shows the whole path and the label
// only the name.
void MainWindow::showSavedFile(const QString& path)
{
    const QString prefix = QStringLiteral("Обложка сохранена: ");
    const QString name = shownFileName(fileNameOf(path));
    const QFontMetrics metrics(savedFileLabel->font());
    const QString shown = metrics.elidedText(
        name, Qt::ElideMiddle, savedFileLabel->width() - metrics.horizontalAdvance(prefix));
    savedFileLabel->setText(prefix + shown);
    savedFileLabel->setToolTip(shownFileName(path));
}

void MainWindow::setTabOrders()
{
    // The order on screen: each page's panel from top to bottom, each row
    // from left to right (a colour label before its fields, so that its
    // dialog can be reached from the keyboard), then the buttons below from
    // left to right. Tab skips the hidden panels and the disabled buttons.
    const std::initializer_list<QWidget*> rows[] = {
        {openButton},
        {captionEdit},
        {coverWidthEdit},
        {coverHeightEdit},
        {topColorLabel, topRedEdit, topGreenEdit, topBlueEdit},
        {bottomColorLabel, bottomRedEdit, bottomGreenEdit, bottomBlueEdit},
        {transparentColorLabel, transparentRedEdit, transparentGreenEdit, transparentBlueEdit},
        {reflectionLengthEdit},
        {startShadingEdit},
        {shadowLengthEdit},
        {shadowAngleEdit},
        {shadowColorLabel, shadowRedEdit, shadowGreenEdit, shadowBlueEdit},
        {exitButton, backButton, nextButton},
    };
    // Links the rows into one chain: the last control of a row is followed by the first of the
    // next, so captionEdit leads to coverWidthEdit. Only the very first control has no
    // predecessor.
    QWidget* previous = nullptr;
    for (const std::initializer_list<QWidget*>& row : rows) {
        for (QWidget* control : row) {
            if (previous != nullptr)
                setTabOrder(previous, control);
            previous = control;
        }
    }
    // The first thing to do is to open a picture; "Выход" is not where a
    // stray Enter should land.
    openButton->setFocus();
}

// Gives the edits spoken names taken from the labels beside them, as these are separate widgets. A
// colour label serves three edits, so the channel is added to tell them apart.
void MainWindow::nameFieldsForScreenReaders()
{
    const std::pair<QLabel*, std::vector<QLineEdit*>> labelled[] = {
        {captionLabel, {captionEdit}},
        {widthLabel, {coverWidthEdit}},
        {heightLabel, {coverHeightEdit}},
        {topColorLabel, {topRedEdit, topGreenEdit, topBlueEdit}},
        {bottomColorLabel, {bottomRedEdit, bottomGreenEdit, bottomBlueEdit}},
        {transparentColorLabel, {transparentRedEdit, transparentGreenEdit, transparentBlueEdit}},
        {reflectionLengthLabel, {reflectionLengthEdit}},
        {startShadingLabel, {startShadingEdit}},
        {shadowLengthLabel, {shadowLengthEdit}},
        {shadowAngleLabel, {shadowAngleEdit}},
        {shadowColorLabel, {shadowRedEdit, shadowGreenEdit, shadowBlueEdit}},
    };
    // Indexed by an edit's place in its row, so a row of several edits may hold at most three, in
    // the order red, green, blue.
    const QString channels[] = {QStringLiteral("красный"), QStringLiteral("зелёный"),
                                QStringLiteral("синий")};
    for (const auto& [label, edits] : labelled) {
        // Trimmed because label texts may carry spaces. The first colour row yields "Цвет фона
        // сверху, красный" for its red edit, while the width edit is simply "Ширина".
        const QString name = label->text().trimmed();
        if (edits.size() == 1) {
            edits.front()->setAccessibleName(name);
            continue;
        }
        for (size_t i = 0; i < edits.size(); ++i)
            edits[i]->setAccessibleName(name + QStringLiteral(", ") + channels[i]);
    }
}

// Returns the text as typed, neither trimmed nor checked; turning it into a value is left to the
// reader.
QString MainWindow::fieldText(Field field) const
{
    return fields_[size_t(field)]->text();
}

// Gives the components their final places. The steps build on each other: the buttons and the page
// name come before the panels, and the first panel before those that copy its geometry.
void MainWindow::arrangeComponents(Gradient& gradient)
{
    setFixedSize(ClientWidth, ClientHeight);

    backdropView->setGeometry(0, 0, ClientWidth, ClientHeight);
    // The bitmap gets its full size before the gradient is painted into it.
    backdropView->bitmap() = Surface(ClientWidth, ClientHeight);
    // Painted once: neither the colour fields nor any recomposition touch it.
    paintBackdrop(backdropView->bitmap(), gradient);

    const int backdropWidth = backdropView->width();
    const int backdropHeight = backdropView->height();

    // Heights first, then columns from right to left, each button placed from its neighbour. With
    // buttons of 75 × 25 the top is 480 - 25 - 8 = 447, and the left edges are 557 for next, 557 -
    // 75 - 2 = 480 for back and 480 - 75 - 8 = 397 for exit.
    nextButton->move(nextButton->x(), backdropHeight - nextButton->height() - 8);
    backButton->move(backButton->x(), nextButton->y());
    exitButton->move(exitButton->x(), nextButton->y());
    nextButton->move(backdropWidth - nextButton->width() - 8, nextButton->y());
    backButton->move(nextButton->x() - nextButton->width() - 2, backButton->y());
    exitButton->move(backButton->x() - nextButton->width() - 8, exitButton->y());

    pageNameLabel->move(backdropWidth - PagePanelColumnWidth, pageNameLabel->y());
    // Set before placeFirstPage, which reads this label's height to find the panel's top.
    pageNameLabel->setText(pageName(Page::Picture));

    placeFirstPage();
    picturePanel->show();
    for (BevelPanel* panel : {sizePanel, colorsPanel, reflectionPanel, shadowPanel, savedPanel})
        panel->setGeometry(picturePanel->geometry());

    previewView->setGeometry(initialPreviewBox());
    previewView->hide();
    // The welcome picture takes exactly the preview's box, so swapping the two does not shift
    // anything.
    welcomeView->setGeometry(previewView->geometry());

    versionLabel->move(8, backdropHeight - 8 - versionLabel->height());
}

// Starts 30 pixels below the title and is 640 - 360 = 280 wide. The title's height is added to the
// top and taken from the height, so the lower edge stays at 30 + 480 - 90 = 420 whatever the font.
QRect MainWindow::initialPreviewBox() const
{
    const int backdropWidth = backdropView->width();
    const int backdropHeight = backdropView->height();
    return QRect(30, titleLabel->height() + 30, backdropWidth - 360,
                 backdropHeight - 90 - titleLabel->height());
}

// Leaves 8 pixels below the page name and 8 above the buttons: the panel ends at 480 - 25 - 16 =
// 439 and the buttons start at 447. A taller page name makes the panel shorter but does not move
// its lower edge.
void MainWindow::placeFirstPage()
{
    const int top = pageNameLabel->y() + pageNameLabel->height() + 8;
    picturePanel->setGeometry(backdropView->width() - PagePanelColumnWidth - 8, top,
                              picturePanel->width(),
                              backdropView->height() - top - nextButton->height() - 16);
}

// Page::Save has no panel and gives a null pointer, so callers must check the result. With no
// default case, compilers can warn when a new Page value is not handled.
BevelPanel* MainWindow::pagePanel(Page page) const
{
    switch (page) {
    case Page::Picture:
        return picturePanel;
    case Page::Size:
        return sizePanel;
    case Page::Colors:
        return colorsPanel;
    case Page::Reflection:
        return reflectionPanel;
    case Page::Shadow:
        return shadowPanel;
    case Page::Saved:
        return savedPanel;
    case Page::Save:
        break;
    }
    return nullptr;
}

// Keeps exactly one of the two views shown, as they occupy the same box.
void MainWindow::showCoverPreview(bool shown)
{
    if (shown) {
        previewView->show();
        welcomeView->hide();
    } else {
        previewView->hide();
        welcomeView->show();
    }
}

void MainWindow::setPageName(const QString& name)
{
    pageNameLabel->setText(name);
}

void MainWindow::showCentred()
{
    // Without a screen the position is left to the window system. On an available area of 1920 ×
    // 1040 at the origin, the 640 × 480 client area lands at 640, 280.
    if (QScreen* s = screen())
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), s->availableGeometry()));
    askForCloseAndMoveOnly(*this);
    show();
}

// Goes through closeEvent like the title bar's close button, so mayClose_ may still keep the
// window open.
void MainWindow::exitWizard()
{
    close();
}

// The flag has to be set first, because close() delivers the close event before it returns.
void MainWindow::closeWithoutAsking()
{
    closingUnasked_ = true;
    close();
}

// An empty mayClose_ lets the window close; otherwise its answer false keeps the window open.
// After closeWithoutAsking it is not called at all.
void MainWindow::closeEvent(QCloseEvent* event)
{
    // Asked once, whichever way the window is closed by the user.
    if (!closingUnasked_ && mayClose_ && !mayClose_()) {
        event->ignore();
        return;
    }
    event->accept();
}

// Answers a drag or drop event and tells whether it was taken. isVisibleTo asks whether the first
// page's panel is the one being shown, regardless of the state of the window itself.
bool MainWindow::takeDropAsCopy(QDropEvent* event) const
{
    // Pictures are opened on the first page only, as with "Открыть изображение".
    if (!picturePanel->isVisibleTo(this) || droppedFile(event->mimeData()).isEmpty()) {
        event->ignore();
        return false;
    }
    // The window only reads the file: a source told that it was moved may
    // delete it, so the answer is a copy whatever the source offers.
    event->setDropAction(Qt::CopyAction);
    // Plain accept keeps the copy action just set; acceptProposedAction would put the source's
    // proposed action back.
    event->accept();
    return true;
}

// Done on showing because the handle need not exist earlier. Showing the window again is harmless:
// Qt does not install the same filter twice on one object.
void MainWindow::showEvent(QShowEvent* event)
{
    // The window system's drags reach the window's handle before its widgets.
    if (QWindow* handle = windowHandle())
        handle->installEventFilter(this);
    QWidget::showEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The three listed types derive from QDropEvent, which makes the cast valid; a drag leaving
    // the window does not and is left out. The event is only altered, not swallowed, and goes on
    // to Qt's own handling.
    if (watched == windowHandle() &&
        (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop))
        CopyAlwaysOffered::offerCopy(*static_cast<QDropEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    takeDropAsCopy(event);
}

// Answered again on each move, so that the action stays a copy for the whole drag and not just on
// entry.
void MainWindow::dragMoveEvent(QDragMoveEvent* event)
{
    takeDropAsCopy(event);
}

void MainWindow::dropEvent(QDropEvent* event)
{
    if (!takeDropAsCopy(event))
        return;
    // Read now, since the mime data belongs to the drag and may be gone when the queued call runs;
    // the lambda keeps its own copy of the path.
    const QString path = droppedFile(event->mimeData());
    // With the window as context, the queued call is discarded if the window is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, path] { emit pictureDropped(path); }, Qt::QueuedConnection);
}

} // namespace quill
