/*
 * Checks the wizard's main window from outside: the widgets are fetched by type and object name
 * through part<>, so those names are part of what the tests rely on. A fixture supplies a new
 * window with scripted dialogs and a gradient, and tests read messages and gradient settings back
 * from these. Beyond layout, texts, colours and backdrop, the tests cover keyboard use, comparing
 * the focus chain with the order on screen, looking for the focus ring in grabbed pictures and
 * pressing a label through the accessibility interface. Tests that depend on focus or on the event
 * loop show the window first and wait for it. A QApplication must already exist when the fixture
 * is built.
 */
#include "MainWindow.h"

#include "Backdrop.h"
#include "Failure.h"
#include "Messages.h"
#include "ScriptedDialogs.h"
#include "WizardTestSupport.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace quill {
namespace {

using test::part;

// The window is declared last because it is built from the other two members; it is also destroyed
// first, while they still exist. Each test has its own instance, so fields filled or panels shown
// in one test leave no trace in the next.
class MainWindowTest : public ::testing::Test {
protected:
    quill::test::ScriptedDialogs dialogs;
    // The window works on this very object, not on a copy: the backdrop test reads here the start
    // colour and the length that building the window left behind.
    Gradient gradient;
    MainWindow window{dialogs, gradient};
};

// The surface stores 3 bytes per pixel as blue, green, red, so the bytes are handed to QColor in
// reverse. In a row 640 wide the last pixel, x = 639, takes bytes 1917 to 1919; a larger x would
// read past the row's pixels.
QColor pixelAt(const Surface& surface, int x, int y)
{
    const uint8_t* p = surface.rowAddress(y) + x * 3;
    return QColor(p[2], p[1], p[0]);
}

// A fixed size is expressed in Qt by equal minimum and maximum sizes, and the missing minimise and
// maximise hints keep those buttons off the frame. The second size check, after showing, covers a
// change made by the window system.
TEST_F(MainWindowTest, WindowIsAFixedDialogFrameWithA640By480ClientArea)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillbox"));
    EXPECT_EQ(window.size(), QSize(640, 480));
    EXPECT_EQ(window.minimumSize(), QSize(640, 480));
    EXPECT_EQ(window.maximumSize(), QSize(640, 480));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    window.showCentred();
    // Size and position are settled only when the window is really on screen. If that does not
    // happen, the test ends here and does not compare unfinished values.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.size(), QSize(640, 480));
    const QRect screen = window.screen()->availableGeometry();
    // geometry() is the client area without the frame. On a free area 1920 wide starting at 0, the
    // middle is (0 + 1919) / 2 = 959, and a window at x = 640 gives (640 + 1279) / 2 = 959 as
    // well.
    EXPECT_EQ(window.geometry().center(), screen.center());
}

// Goes through the table twice, first for the font each widget ends up with, then, for the labels
// among the rows, for the size that follows from the font.
TEST_F(MainWindowTest, CaptionFontsAreTheEmbeddedTahoma)
{
    struct Case {
        const char* name;
        // Typed as the common base QWidget because the rows mix labels, a button, an edit and the
        // window itself.
        QWidget* label;
        int pixels;
        bool bold;
    };
    const Case cases[] = {
        {"CurCaption", part<AutoSizeLabel>(window, "CurCaption"), 21, true},
        {"Caption", part<AutoSizeLabel>(window, "Caption"), 27, true},
        {"Label1", part<AutoSizeLabel>(window, "Label1"), 13, false},
        {"window", &window, 11, false},
        {"Label2", part<AutoSizeLabel>(window, "Label2"), 11, false},
        {"btnForv", part<QPushButton>(window, "btnForv"), 11, false},
        {"txtWide", part<QLineEdit>(window, "txtWide"), 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The font requested and the font found can differ; QFontInfo reports the one found, so a
        // missing Tahoma shows up as another family name.
        const QFontInfo info(c.label->font());
        EXPECT_EQ(info.family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(info.pixelSize(), c.pixels);
        EXPECT_EQ(info.bold(), c.bold);
    }
    for (const Case& c : cases) {
        // The rows that are not labels give null here and are skipped. For the others, the height
        // must equal one line of the font and the size must equal the hint, so a label neither
        // clips its text nor keeps spare room.
        if (auto* label = qobject_cast<QLabel*>(c.label)) {
            SCOPED_TRACE(c.name);
            const QFontMetrics metrics(label->font());
            EXPECT_EQ(label->height(), metrics.height());
            EXPECT_EQ(label->size(), label->sizeHint());
        }
    }
}

// The three label heights are measured, and the other rectangles are derived from them. The test
// therefore holds the layout rule even if the font's metrics change; the figures for the present
// font are in the test after it.
TEST_F(MainWindowTest, LayoutFollowsTheLabelHeights)
{
    const int cur = part<AutoSizeLabel>(window, "CurCaption")->height();
    const int cap = part<AutoSizeLabel>(window, "Caption")->height();
    const int ver = part<AutoSizeLabel>(window, "Label1")->height();
    struct Case {
        const char* name;
        QWidget* widget;
        QRect expected;
    };
    // The bottom row of buttons ends at 447 + 25 = 472, 8 above the lower edge, and the last one
    // ends at 557 + 75 = 632, 8 from the right edge. LoadImg starts 8 below CurCaption. Preview
    // and Image1 have the same rectangle, so a test that needs one of them has to hide the other.
    const Case cases[] = {
        {"BG", part<BitmapView>(window, "BG"), {0, 0, 640, 480}},
        {"btnExit", part<QPushButton>(window, "btnExit"), {397, 447, 75, 25}},
        {"btnPrev", part<QPushButton>(window, "btnPrev"), {480, 447, 75, 25}},
        {"btnForv", part<QPushButton>(window, "btnForv"), {557, 447, 75, 25}},
        {"LoadImg",
         part<BevelPanel>(window, "LoadImg"),
         {332, 39 + cur + 8, 300, 480 - (39 + cur + 8) - 25 - 16}},
        {"Preview", part<PreviewView>(window, "Preview"), {30, cap + 30, 280, 480 - 90 - cap}},
        {"Image1", part<FittedPictureView>(window, "Image1"), {30, cap + 30, 280, 480 - 90 - cap}},
        {"Caption",
         part<AutoSizeLabel>(window, "Caption"),
         {0, 0, part<AutoSizeLabel>(window, "Caption")->width(), cap}},
        {"CurCaption",
         part<AutoSizeLabel>(window, "CurCaption"),
         {340, 39, part<AutoSizeLabel>(window, "CurCaption")->width(), cur}},
        {"Label1",
         part<AutoSizeLabel>(window, "Label1"),
         {8, 480 - 8 - ver, part<AutoSizeLabel>(window, "Label1")->width(), ver}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->geometry(), c.expected);
    }
}

// The fitted picture keeps its proportions: the width of 280 allows a height of 768 × 280 / 1024 =
// 210, well within 363. The remaining 153 rows are split in two, and 76.5 is rounded down to 76.
TEST_F(MainWindowTest, EmbeddedTahomaGivesTheseFigures)
{
    // The label heights of this build's font (Wine's Tahoma): pageNameLabel 22,
    // titleLabel 27, versionLabel 13; the layout follows from them.
    EXPECT_EQ(part<AutoSizeLabel>(window, "CurCaption")->height(), 22);
    EXPECT_EQ(part<AutoSizeLabel>(window, "Caption")->height(), 27);
    EXPECT_EQ(part<AutoSizeLabel>(window, "Label1")->height(), 13);
    // The top is 39 + 22 + 8 = 69, which leaves 480 - 69 - 25 - 16 = 370 for the height.
    EXPECT_EQ(part<BevelPanel>(window, "LoadImg")->geometry(), QRect(332, 69, 300, 370));
    // The title's height of 27 enters twice: 27 + 30 = 57 for the top and 480 - 90 - 27 = 363 for
    // the height.
    EXPECT_EQ(part<PreviewView>(window, "Preview")->geometry(), QRect(30, 57, 280, 363));
    // A margin of 8 below a label 13 high puts its top at 480 - 8 - 13 = 459.
    EXPECT_EQ(part<AutoSizeLabel>(window, "Label1")->pos(), QPoint(8, 459));
    // The welcome picture, 1024 × 768, reduced to 280 × 210 and centred.
    EXPECT_EQ(part<FittedPictureView>(window, "Image1")->fittedRect(), QRect(0, 76, 280, 210));
}

// Since the window has not been shown, isVisible() would be false throughout; isVisibleTo(&window)
// leaves the window's own state out and tells which parts would appear with it.
TEST_F(MainWindowTest, InitialStateIsTheFirstPage)
{
    EXPECT_EQ(part<AutoSizeLabel>(window, "CurCaption")->text(),
              QStringLiteral("Загрузка изображения"));
    EXPECT_EQ(part<AutoSizeLabel>(window, "Caption")->text(),
              QStringLiteral("Мастер создания обложек"));
    // QUILLBOX_VERSION has to be a string literal, because the compiler joins it to the text in
    // front of it.
    EXPECT_EQ(part<AutoSizeLabel>(window, "Label1")->text(),
              QStringLiteral("Quillbox " QUILLBOX_VERSION));
    EXPECT_TRUE(part<BevelPanel>(window, "LoadImg")->isVisibleTo(&window));
    for (QWidget* panel :
         {part<BevelPanel>(window, "SetSize"), part<BevelPanel>(window, "Colors"),
          part<BevelPanel>(window, "Mirrors"), part<BevelPanel>(window, "Shadows")})
        EXPECT_FALSE(panel->isVisibleTo(&window)) << panel->objectName().toStdString();
    EXPECT_FALSE(part<PreviewView>(window, "Preview")->isVisibleTo(&window));
    EXPECT_TRUE(part<FittedPictureView>(window, "Image1")->isVisibleTo(&window));
    // This is the size of the source picture, not of the 280 × 210 area in which it is drawn.
    EXPECT_EQ(part<FittedPictureView>(window, "Image1")->pictureSize(), QSize(1024, 768));
    EXPECT_FALSE(part<QPushButton>(window, "btnForv")->isEnabled());
    EXPECT_FALSE(part<QPushButton>(window, "btnPrev")->isEnabled());
    EXPECT_TRUE(part<QPushButton>(window, "btnExit")->isEnabled());
}

// Casts the numbers 0 to FieldCount - 1 to Field, so the enum must have no gaps and FieldCount
// must follow its last value. fieldName gives the edit's object name, which differs from the enum
// name: Field::CoverWidth belongs to "txtWide".
TEST_F(MainWindowTest, FieldsStartAtTheirDefaultsAndAreReadAsTyped)
{
    for (int i = 0; i < FieldCount; ++i) {
        const Field f = Field(i);
        SCOPED_TRACE(fieldName(f).toStdString());
        QLineEdit* edit = window.field(f);
        // The lines below dereference the edit, so a missing one ends the test here.
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->objectName(), fieldName(f));
        EXPECT_EQ(window.findChild<QLineEdit*>(fieldName(f)), edit);
        EXPECT_EQ(window.fieldText(f), defaultFieldText(f));
        // Free text: no filter, no length limit.
        EXPECT_EQ(edit->validator(), nullptr);
        EXPECT_EQ(edit->inputMask(), QString());
        EXPECT_EQ(edit->height(), 21);

        // Longer than a line edit takes by default.
        const QString typed = QStringLiteral(" x-1$%1 ").arg(i) + QString(40000, QChar('9'));
        // For field 0 the text is 7 + 40,000 characters long. QLineEdit cuts at 32,767 unless its
        // limit is raised, and the comparison would then fail; the blank at the front would reveal
        // trimming on reading.
        edit->setText(typed);
        EXPECT_EQ(window.fieldText(f), typed);
    }
    // The named members are the same edits.
    EXPECT_EQ(window.field(Field::Caption), part<QLineEdit>(window, "InnerText"));
    // The edit behind Field::Caption, checked just above, is "InnerText". The widget named
    // "Caption" is the title label, so the enum name must not be used to look up a widget.
    EXPECT_EQ(window.field(Field::CoverWidth), part<QLineEdit>(window, "txtWide"));
    EXPECT_EQ(window.field(Field::ShadowAngle), part<QLineEdit>(window, "txtAngle"));
    EXPECT_EQ(window.field(Field::ShadowBlue), part<QLineEdit>(window, "txtShadBlue"));
}

// pos() counts from the parent's corner, so a position means something only together with the
// parent, and both are checked. The edit "InnerText" at (161, 76) in LoadImg, which starts at
// (332, 69), is at (493, 145) in the window.
TEST_F(MainWindowTest, TextsArePlacedAsDesigned)
{
    struct Case {
        const char* name;
        QWidget* widget;
        QWidget* parent;
        QString text;
        QPoint pos;
    };
    // The three kinds of widget have no common text() in QWidget, so the lambda tries them in
    // turn. The final cast is not tested for null: a row with another kind of widget needs a
    // branch of its own.
    const auto textOf = [](QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<QPushButton*>(w))
            return button->text();
        return qobject_cast<QLineEdit*>(w)->text();
    };
    const Case cases[] = {
        {"btnForv",
         part<QPushButton>(window, "btnForv"),
         &window,
         QStringLiteral("Далее >"),
         {557, 447}},
        {"btnPrev",
         part<QPushButton>(window, "btnPrev"),
         &window,
         QStringLiteral("< Назад"),
         {480, 447}},
        {"btnExit",
         part<QPushButton>(window, "btnExit"),
         &window,
         QStringLiteral("Выход"),
         {397, 447}},
        {"btnOpen",
         part<QPushButton>(window, "btnOpen"),
         part<BevelPanel>(window, "LoadImg"),
         QStringLiteral("Открыть изображение"),
         {96, 19}},
        {"Label2",
         part<AutoSizeLabel>(window, "Label2"),
         part<BevelPanel>(window, "LoadImg"),
         QStringLiteral("Текст для подписи картинки"),
         {8, 79}},
        {"InnerText",
         part<QLineEdit>(window, "InnerText"),
         part<BevelPanel>(window, "LoadImg"),
         QString(),
         {161, 76}},
        {"Label3",
         part<AutoSizeLabel>(window, "Label3"),
         part<BevelPanel>(window, "SetSize"),
         QStringLiteral("Введите размеры обложки "),
         {15, 8}},
        {"Label4",
         part<AutoSizeLabel>(window, "Label4"),
         part<BevelPanel>(window, "SetSize"),
         QStringLiteral("Ширина"),
         {80, 38}},
        {"Label5",
         part<AutoSizeLabel>(window, "Label5"),
         part<BevelPanel>(window, "SetSize"),
         QStringLiteral("Высота"),
         {80, 70}},
        {"txtWide",
         part<QLineEdit>(window, "txtWide"),
         part<BevelPanel>(window, "SetSize"),
         QStringLiteral("800"),
         {142, 35}},
        {"txtHigh",
         part<QLineEdit>(window, "txtHigh"),
         part<BevelPanel>(window, "SetSize"),
         QStringLiteral("600"),
         {142, 67}},
        {"Label20",
         part<ClickableLabel>(window, "Label20"),
         part<BevelPanel>(window, "Colors"),
         QStringLiteral("Цвет фона сверху"),
         {8, 10}},
        {"Label13",
         part<ClickableLabel>(window, "Label13"),
         part<BevelPanel>(window, "Colors"),
         QStringLiteral("Цвет фона снизу"),
         {15, 44}},
        {"Label15",
         part<ClickableLabel>(window, "Label15"),
         part<BevelPanel>(window, "Colors"),
         QStringLiteral("Прозрачный цвет"),
         {12, 80}},
        {"txtTopRed",
         part<QLineEdit>(window, "txtTopRed"),
         part<BevelPanel>(window, "Colors"),
         QStringLiteral("0"),
         {107, 10}},
        {"txtTopGreen",
         part<QLineEdit>(window, "txtTopGreen"),
         part<BevelPanel>(window, "Colors"),
         QStringLiteral("0"),
         {151, 10}},
        {"txtTopBlue",
         part<QLineEdit>(window, "txtTopBlue"),
         part<BevelPanel>(window, "Colors"),
         QStringLiteral("0"),
         {195, 10}},
        {"txtBottomRed",
         part<QLineEdit>(window, "txtBottomRed"),
         part<BevelPanel>(window, "Colors"),
         QStringLiteral("0"),
         {107, 44}},
        {"txtBottomGreen",
         part<QLineEdit>(window, "txtBottomGreen"),
         part<BevelPanel>(window, "Colors"),
         QStringLiteral("0"),
         {151, 44}},
        {"txtBottomBlue",
         part<QLineEdit>(window, "txtBottomBlue"),
         part<BevelPanel>(window, "Colors"),
         QStringLiteral("0"),
         {195, 44}},
        {"txtTransRed",
         part<QLineEdit>(window, "txtTransRed"),
         part<BevelPanel>(window, "Colors"),
         QStringLiteral("255"),
         {107, 79}},
        {"txtTransGreen",
         part<QLineEdit>(window, "txtTransGreen"),
         part<BevelPanel>(window, "Colors"),
         QStringLiteral("0"),
         {151, 79}},
        {"txtTransBlue",
         part<QLineEdit>(window, "txtTransBlue"),
         part<BevelPanel>(window, "Colors"),
         QStringLiteral("255"),
         {195, 79}},
        {"Label7",
         part<AutoSizeLabel>(window, "Label7"),
         part<BevelPanel>(window, "Mirrors"),
         QStringLiteral("Длина затенения"),
         {80, 30}},
        {"Label8",
         part<AutoSizeLabel>(window, "Label8"),
         part<BevelPanel>(window, "Mirrors"),
         QStringLiteral("Начальное затенение"),
         {56, 65}},
        {"txtMirrorLen",
         part<QLineEdit>(window, "txtMirrorLen"),
         part<BevelPanel>(window, "Mirrors"),
         QStringLiteral("200"),
         {174, 27}},
        {"txtStartShading",
         part<QLineEdit>(window, "txtStartShading"),
         part<BevelPanel>(window, "Mirrors"),
         QStringLiteral("100"),
         {173, 60}},
        {"Label10",
         part<AutoSizeLabel>(window, "Label10"),
         part<BevelPanel>(window, "Shadows"),
         QStringLiteral("Длина тени"),
         {133, 20}},
        {"Label11",
         part<AutoSizeLabel>(window, "Label11"),
         part<BevelPanel>(window, "Shadows"),
         QStringLiteral("Угол наклона от вертикали"),
         {48, 54}},
        {"Label14",
         part<ClickableLabel>(window, "Label14"),
         part<BevelPanel>(window, "Shadows"),
         QStringLiteral("Цвет тени"),
         {64, 91}},
        {"txtShadowLen",
         part<QLineEdit>(window, "txtShadowLen"),
         part<BevelPanel>(window, "Shadows"),
         QStringLiteral("50"),
         {206, 17}},
        {"txtShadRed",
         part<QLineEdit>(window, "txtShadRed"),
         part<BevelPanel>(window, "Shadows"),
         QStringLiteral("127"),
         {137, 89}},
        {"txtShadGreen",
         part<QLineEdit>(window, "txtShadGreen"),
         part<BevelPanel>(window, "Shadows"),
         QStringLiteral("127"),
         {176, 89}},
        {"txtShadBlue",
         part<QLineEdit>(window, "txtShadBlue"),
         part<BevelPanel>(window, "Shadows"),
         QStringLiteral("127"),
         {215, 89}},
        {"txtAngle",
         part<QLineEdit>(window, "txtAngle"),
         part<BevelPanel>(window, "Shadows"),
         QStringLiteral("30"),
         {208, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->parentWidget(), c.parent);
        EXPECT_EQ(textOf(c.widget), c.text);
        EXPECT_EQ(c.widget->pos(), c.pos);
    }
    // The blank at the end belongs to the text. It is easily lost when the literal is edited and
    // hard to see when two strings are printed side by side.
    EXPECT_TRUE(part<AutoSizeLabel>(window, "Label3")->text().endsWith(' '));
}

// Samples from each panel: the listed colour edits are 30 wide on Colors and 33 on Shadows, and
// the listed edits are all 21 high.
TEST_F(MainWindowTest, ControlSizesAndWidths)
{
    struct Case {
        const char* name;
        QWidget* widget;
        QSize size;
    };
    const Case cases[] = {
        {"btnOpen", part<QPushButton>(window, "btnOpen"), {122, 22}},
        {"InnerText", part<QLineEdit>(window, "InnerText"), {134, 21}},
        {"txtWide", part<QLineEdit>(window, "txtWide"), {67, 21}},
        {"txtHigh", part<QLineEdit>(window, "txtHigh"), {67, 21}},
        {"txtTopRed", part<QLineEdit>(window, "txtTopRed"), {30, 21}},
        {"txtTransBlue", part<QLineEdit>(window, "txtTransBlue"), {30, 21}},
        {"txtMirrorLen", part<QLineEdit>(window, "txtMirrorLen"), {67, 21}},
        {"txtStartShading", part<QLineEdit>(window, "txtStartShading"), {67, 21}},
        {"txtShadowLen", part<QLineEdit>(window, "txtShadowLen"), {43, 21}},
        {"txtShadRed", part<QLineEdit>(window, "txtShadRed"), {33, 21}},
        {"txtShadBlue", part<QLineEdit>(window, "txtShadBlue"), {33, 21}},
        {"txtAngle", part<QLineEdit>(window, "txtAngle"), {41, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->size(), c.size);
    }
    // One loop covers the five panels because they differ in a single property: Shadows alone has
    // a raised outer edge.
    for (BevelPanel* panel :
         {part<BevelPanel>(window, "LoadImg"), part<BevelPanel>(window, "SetSize"),
          part<BevelPanel>(window, "Colors"), part<BevelPanel>(window, "Mirrors"),
          part<BevelPanel>(window, "Shadows")}) {
        EXPECT_EQ(panel->width(), 300);
        EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_EQ(panel->innerBevel(), Bevel::Lowered);
        EXPECT_EQ(panel->outerBevel(),
                  panel == part<BevelPanel>(window, "Shadows") ? Bevel::Raised : Bevel::None);
    }
}

// Pairs fields with the background they must have. The text colour is checked in the same pass,
// because black has to stay in force whatever the tint, while labels use white on the black
// window.
TEST_F(MainWindowTest, EditTintsAndTextColor)
{
    // The reference comes from an edit made on the spot, so fields without a tint must look like
    // an ordinary one in the current style, whatever its background is.
    const QColor ordinary = QLineEdit().palette().color(QPalette::Base);
    // A tint has its own channel at 255 and the other two at 127, so the red fields use (255, 127,
    // 127). White is a fixed colour here and is kept apart from the style's ordinary background.
    const QColor red(255, 127, 127), green(127, 255, 127), blue(127, 127, 255), white(Qt::white);
    const std::pair<Field, QColor> cases[] = {
        {Field::Caption, ordinary},       {Field::CoverWidth, ordinary},
        {Field::CoverHeight, ordinary},   {Field::TopRed, red},
        {Field::TopGreen, green},         {Field::TopBlue, blue},
        {Field::BottomRed, red},          {Field::BottomGreen, green},
        {Field::BottomBlue, blue},        {Field::TransparentRed, red},
        {Field::TransparentGreen, green}, {Field::TransparentBlue, blue},
        {Field::ReflectionLength, white}, {Field::StartShading, white},
        {Field::ShadowLength, ordinary},  {Field::ShadowAngle, ordinary},
        {Field::ShadowRed, red},          {Field::ShadowGreen, green},
        {Field::ShadowBlue, blue},
    };
    for (const auto& [field, tint] : cases) {
        SCOPED_TRACE(fieldName(field).toStdString());
        const QPalette p = window.field(field)->palette();
        EXPECT_EQ(p.color(QPalette::Base), tint);
        EXPECT_EQ(p.color(QPalette::Text), QColor(Qt::black));
    }
    // Labels are white on the black window and panels.
    EXPECT_EQ(part<AutoSizeLabel>(window, "Label2")->palette().color(QPalette::WindowText),
              QColor(Qt::white));
    EXPECT_EQ(part<AutoSizeLabel>(window, "CurCaption")->palette().color(QPalette::WindowText),
              QColor(Qt::white));
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::black));
}

// The widgets that Tab reaches on the page shown, in the order it reaches
// them, starting from the first one on the page's panel.
QList<QWidget*> tabChain(MainWindow& window, QWidget* panel)
{
    // Hidden or disabled widgets are left out, as Tab passes over them too. So callers must first
    // show the panel they ask about and enable the navigation buttons they expect to find.
    QList<QWidget*> chain;
    QWidget* const start = part<QPushButton>(window, "btnExit");
    QWidget* w = start;
    // Qt links a window's widgets in a ring, and the walk ends on returning to btnExit. That
    // button has to stay in the ring, or the loop would not meet its end condition.
    do {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(&window) && w->isEnabled())
            chain << w;
        w = w->nextInFocusChain();
    } while (w != start);
    const auto first = std::find_if(chain.begin(), chain.end(),
                                    [&](QWidget* c) { return panel->isAncestorOf(c); });
    // The walk began at btnExit, so the list is turned until the panel's first control leads:
    // exit, A, B, back, forward becomes A, B, back, forward, exit. If the panel has no control in
    // the list, first is end() and the order stays as it is.
    std::rotate(chain.begin(), first, chain.end());
    return chain;
}

// The panel's controls in reading order: rows from top to bottom (controls
// whose middles lie within a few pixels share a row), each row from left to right.
QList<QWidget*> inReadingOrder(QList<QWidget*> controls)
{
    // The list is passed by value, so sorting leaves the caller's list alone. Geometry is relative
    // to the parent, and so the controls compared here must share one.
    std::sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) {
        return a->geometry().center().y() < b->geometry().center().y();
    });
    QList<QList<QWidget*>> rows;
    for (QWidget* control : controls) {
        // A control is measured against the first one in the current row, so small offsets cannot
        // add up along a row. On Shadows the edits at y = 17, 51 and 89, 21 high, have middles at
        // 27, 61 and 99; the steps of 34 and 38 exceed 8 and start new rows.
        if (rows.isEmpty() ||
            control->geometry().center().y() - rows.back().front()->geometry().center().y() > 8)
            rows.append(QList<QWidget*>());
        rows.back().append(control);
    }
    QList<QWidget*> ordered;
    for (QList<QWidget*>& row : rows) {
        // The first sort ordered by height, so a label whose middle is a little higher could
        // precede an edit to its left. Within a row only x counts.
        std::sort(row.begin(), row.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        ordered << row;
    }
    return ordered;
}

// Derives the expected order from the positions on screen and compares it with the focus chain,
// page by page. A control moved in the layout without a matching change of the tab order fails
// here.
TEST_F(MainWindowTest, TabFollowsTheOrderOnScreenOnEveryPage)
{
    window.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Both buttons are disabled on the first page, and tabChain would leave them out.
    window.setForwardEnabled(true);
    window.setBackEnabled(true);
    const char* const panels[] = {"LoadImg", "SetSize", "Colors", "Mirrors", "Shadows"};
    for (const char* shown : panels) {
        SCOPED_TRACE(shown);
        // Shows one panel and hides the other four. name == shown compares addresses, not
        // characters, which works because both pointers come from the same array.
        for (const char* name : panels)
            part<BevelPanel>(window, name)->setVisible(name == shown);
        QWidget* const panel = part<BevelPanel>(window, shown);
        QList<QWidget*> controls;
        // The search includes the colour labels, which take Tab focus, and leaves out the plain
        // ones, which do not.
        for (QWidget* child : panel->findChildren<QWidget*>())
            if (child->focusPolicy() & Qt::TabFocus)
                controls << child;
        // The panel from top to bottom, then the buttons below it from left to right.
        const QList<QWidget*> expected =
            inReadingOrder(controls) + QList<QWidget*>{part<QPushButton>(window, "btnExit"),
                                                       part<QPushButton>(window, "btnPrev"),
                                                       part<QPushButton>(window, "btnForv")};
        EXPECT_EQ(tabChain(window, panel), expected);
    }

    // On the shadow page the angle's row lies between the length's and the colour's.
    const QList<QWidget*> shadow = tabChain(window, part<BevelPanel>(window, "Shadows"));
    // The last panel shown by the loop is Shadows, so tabChain sees its controls. Label14 at x =
    // 64 precedes the three colour edits of its row, at 137, 176 and 215.
    const QList<QWidget*> expected = {
        part<QLineEdit>(window, "txtShadowLen"), part<QLineEdit>(window, "txtAngle"),
        part<ClickableLabel>(window, "Label14"), part<QLineEdit>(window, "txtShadRed"),
        part<QLineEdit>(window, "txtShadGreen"), part<QLineEdit>(window, "txtShadBlue")};
    // The first six entries are the panel's controls; the navigation buttons come after them and
    // were compared in the loop.
    EXPECT_EQ(shadow.mid(0, 6), expected);
}

// focusWidget() is null as long as no window of the program is active, so being exposed is not
// enough: the test also activates the window and waits for that.
TEST_F(MainWindowTest, FocusStartsOnTheOpenButton)
{
    window.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), part<QPushButton>(window, "btnOpen"));
}

// For each key, one press and release must give exactly one click, on a button as well as on a
// colour label. The spies are made anew in each pass, so the counts start from zero.
TEST_F(MainWindowTest, EnterAndSpacePressTheFocusedButtonOrColorLabel)
{
    window.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(int(key));
        QSignalSpy exitClicks(part<QPushButton>(window, "btnExit"), &QPushButton::clicked);
        part<QPushButton>(window, "btnExit")->setFocus();
        QTest::keyClick(part<QPushButton>(window, "btnExit"), key);
        // A button clicked by Space goes down on the press and up on the release.
        EXPECT_EQ(exitClicks.size(), 1);

        QSignalSpy labelClicks(part<ClickableLabel>(window, "Label14"), &ClickableLabel::clicked);
        // The key is sent straight to the label, so this works although its panel, Shadows, is
        // hidden and the label does not have the focus.
        QTest::keyClick(part<ClickableLabel>(window, "Label14"), key);
        EXPECT_EQ(labelClicks.size(), 1);
    }
    // Other keys do nothing.
    QSignalSpy labelClicks(part<ClickableLabel>(window, "Label20"), &ClickableLabel::clicked);
    QTest::keyClick(part<ClickableLabel>(window, "Label20"), Qt::Key_A);
    EXPECT_EQ(labelClicks.size(), 0);
}

// Checks what assistive software gets to know: a name for each edit, which has no text of its own
// to serve as one, and the button role and press action of a colour label.
TEST_F(MainWindowTest, ScreenReadersNameEveryFieldAndSeeColorLabelsAsButtons)
{
    // An edit on a row of its own is named after its label. The colour edits share a label, so
    // their names add the channel, as in "Цвет тени, красный".
    const std::pair<QLineEdit*, const char*> names[] = {
        {part<QLineEdit>(window, "InnerText"), "Текст для подписи картинки"},
        {part<QLineEdit>(window, "txtWide"), "Ширина"},
        {part<QLineEdit>(window, "txtTopRed"), "Цвет фона сверху, красный"},
        {part<QLineEdit>(window, "txtBottomGreen"), "Цвет фона снизу, зелёный"},
        {part<QLineEdit>(window, "txtTransBlue"), "Прозрачный цвет, синий"},
        {part<QLineEdit>(window, "txtMirrorLen"), "Длина затенения"},
        {part<QLineEdit>(window, "txtStartShading"), "Начальное затенение"},
        {part<QLineEdit>(window, "txtAngle"), "Угол наклона от вертикали"},
        {part<QLineEdit>(window, "txtShadRed"), "Цвет тени, красный"},
    };
    for (const auto& [edit, name] : names)
        EXPECT_EQ(edit->accessibleName(), QString::fromUtf8(name)) << name;
    // The table holds samples; this loop makes sure that no field in the enum is without a name,
    // including one added later.
    for (int i = 0; i < FieldCount; ++i)
        EXPECT_FALSE(window.field(Field(i))->accessibleName().isEmpty()) << i;

    // Qt owns the interface and keeps it in its cache, so it must not be deleted here.
    QAccessibleInterface* label =
        QAccessible::queryAccessibleInterface(part<ClickableLabel>(window, "Label14"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->role(), QAccessible::Button);
    EXPECT_EQ(label->text(QAccessible::Name), QStringLiteral("Цвет тени"));
    QAccessibleActionInterface* actions = label->actionInterface();
    ASSERT_NE(actions, nullptr);
    QSignalSpy clicks(part<ClickableLabel>(window, "Label14"), &ClickableLabel::clicked);
    // Pressing through this interface must reach the same clicked signal as the mouse and the
    // keyboard, so handlers need no separate path.
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.size(), 1);
}

// The number of pixels of the focus ring's colour in a widget's picture.
int ringPixels(QWidget* widget)
{
    // grab() paints this widget by itself, so anything lying over it in the window does not affect
    // the count.
    const QImage shot = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            count += QColor(shot.pixel(x, y)) == FocusRingColor;
    return count;
}

// Counts the ring's colour in each control before and after it gets the focus. The four controls
// stand for the kinds that can have it: a button, edits on two panels and a colour label.
TEST_F(MainWindowTest, TheFocusedControlCarriesABrightRing)
{
    window.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    // A hidden widget cannot take the focus at once, and two of the controls lie on this panel,
    // which is hidden on the first page.
    part<BevelPanel>(window, "Colors")->show();
    for (QWidget* control : std::initializer_list<QWidget*>{
             part<QPushButton>(window, "btnExit"), part<QLineEdit>(window, "InnerText"),
             part<ClickableLabel>(window, "Label20"), part<QLineEdit>(window, "txtTopRed")}) {
        SCOPED_TRACE(control->objectName().toStdString());
        control->parentWidget()->show();
        (control == part<QPushButton>(window, "btnExit")
             ? static_cast<QWidget*>(part<QLineEdit>(window, "InnerText"))
             : part<QPushButton>(window, "btnExit"))
            ->setFocus();
        // The focus was just given to some other control: btnExit, or InnerText when btnExit
        // itself is being tested. Without this the first count could already include the ring.
        ASSERT_FALSE(control->hasFocus());
        const int unfocused = ringPixels(control);
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        // Two pixels wide all round (a colour label is filled with it).
        const int perimeter = 2 * (control->width() + control->height()) - 4;
        EXPECT_EQ(unfocused, 0);
        // The outer line has perimeter pixels and the inner one 8 fewer. For txtTopRed, 30 × 21,
        // that is 2 × 51 - 4 = 98 and 90, together 188 = 2 × 98 - 8. More is accepted because a
        // label is filled entirely.
        EXPECT_GE(ringPixels(control), 2 * perimeter - 8);
    }
}

// The four labels that open a colour choice share one hint. Label2 is the opposite case: an
// ordinary label must have none.
TEST_F(MainWindowTest, HintsAreToolTips)
{
    EXPECT_EQ(part<PreviewView>(window, "Preview")->toolTip(),
              QStringLiteral("Нажмите и удерживайте кнопку мыши, чтобы переместить картинку"));
    for (QLabel* label : {static_cast<QLabel*>(part<ClickableLabel>(window, "Label20")),
                          static_cast<QLabel*>(part<ClickableLabel>(window, "Label13")),
                          static_cast<QLabel*>(part<ClickableLabel>(window, "Label15")),
                          static_cast<QLabel*>(part<ClickableLabel>(window, "Label14"))})
        EXPECT_EQ(label->toolTip(), QStringLiteral("Для изменения цвета, щелкните сюда"));
    EXPECT_EQ(part<AutoSizeLabel>(window, "Label2")->toolTip(), QString());
}

// Two independent checks: fixed colours for the first, a middle and the last row, then all rows
// against a gradient set up here. If the gradient code changed, the second check alone would still
// pass, because both sides use it.
TEST_F(MainWindowTest, BackdropIsTheLiftedGradientOneColorPerRow)
{
    const Surface& bg = part<BitmapView>(window, "BG")->bitmap();
    // Asserted and not just expected, because the loops below read all 640 × 480 pixels.
    ASSERT_EQ(bg.width(), 640);
    ASSERT_EQ(bg.height(), 480);
    EXPECT_EQ(pixelAt(bg, 0, 0), QColor(0, 64, 0));
    EXPECT_EQ(pixelAt(bg, 0, 240), QColor(46, 106, 78));
    EXPECT_EQ(pixelAt(bg, 0, 479), QColor(75, 110, 128));

    Gradient reference;
    // The length is the number of rows, so the rows run from 0 to 479.
    reference.set(BackdropTopColor, BackdropBottomColor, 480);
    for (int y = 0; y < 480; ++y) {
        const ColorRef c = packRgb(reference.colorAt(y));
        const QColor expected(redOf(c), greenOf(c), blueOf(c));
        for (int x = 0; x < 640; ++x) {
            if (pixelAt(bg, x, y) != expected) {
                // One report is enough: without the return, a wrong backdrop could produce up to
                // 307,200 failures.
                ADD_FAILURE() << "row " << y << " column " << x;
                return;
            }
        }
    }
    // The window set the shared gradient for its backdrop.
    EXPECT_EQ(gradient.start(), BackdropTopColor);
    EXPECT_EQ(gradient.length(), 480);
}

// The colour fields must not act on the window's own backdrop, whose expected colours are
// constants, so the same pixels are expected after typing as before.
TEST_F(MainWindowTest, BackdropShowsBehindTheLabelsAndStaysWhenFieldsChange)
{
    part<QLineEdit>(window, "txtTopRed")->setText(QStringLiteral("255"));
    part<QLineEdit>(window, "txtBottomBlue")->setText(QStringLiteral("0"));
    // The picture includes the child widgets, so it shows what really covers the backdrop.
    // Image1's picture starts at (30, 57) + (0, 76) = (30, 133) in it, and the row just above,
    // 132, must show the backdrop through the view.
    const QImage shot = window.grab().toImage();
    // Left of the picture area and above the version label: the backdrop.
    EXPECT_EQ(shot.pixelColor(10, 240), QColor(46, 106, 78));
    EXPECT_EQ(shot.pixelColor(639, 0), QColor(0, 64, 0));
    // Inside the fitted welcome picture something else shows.
    const QRect picture = part<FittedPictureView>(window, "Image1")
                              ->fittedRect()
                              .translated(part<FittedPictureView>(window, "Image1")->pos());
    EXPECT_NE(shot.pixelColor(picture.center()), QColor(46, 106, 78));
    // Above and below the fitted picture welcomeView is transparent.
    EXPECT_EQ(shot.pixelColor(picture.center().x(), picture.top() - 1),
              pixelAt(part<BitmapView>(window, "BG")->bitmap(), 0, picture.top() - 1));
}

// A widget without its own cursor reports the inherited one, so the shape alone would not prove
// who set it. The attribute does, and it must be absent on the ordinary labels.
TEST_F(MainWindowTest, ColorLabelsShowThePointingHandAndNoOtherLabelDoes)
{
    for (QLabel* label : {static_cast<QLabel*>(part<ClickableLabel>(window, "Label20")),
                          static_cast<QLabel*>(part<ClickableLabel>(window, "Label13")),
                          static_cast<QLabel*>(part<ClickableLabel>(window, "Label15")),
                          static_cast<QLabel*>(part<ClickableLabel>(window, "Label14"))}) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_TRUE(label->testAttribute(Qt::WA_SetCursor));
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    }
    for (QLabel* label : {static_cast<QLabel*>(part<AutoSizeLabel>(window, "Label2")),
                          static_cast<QLabel*>(part<AutoSizeLabel>(window, "Caption")),
                          static_cast<QLabel*>(part<AutoSizeLabel>(window, "CurCaption"))}) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_FALSE(label->testAttribute(Qt::WA_SetCursor));
    }
}

// A font can report itself as bold and still be drawn thin, so the weight is measured on the
// pixels: the caption and a regular twin with the same text are drawn, and their sums compared.
TEST_F(MainWindowTest, CaptionsAreDrawnWithAtLeast1Point4TimesTheInkOfTheRegularFace)
{
    // A label's text drawn on black: the sum of the grey levels.
    const auto inkOf = [](QLabel& label) {
        QImage image(label.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        // Without DrawWindowBackground the label's background is not painted, so the black fill
        // stays and adds nothing to the sum.
        label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // A white pixel adds 255 and a black one 0; the smoothed edges of the letters count in
        // proportion.
        int64_t ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += qGray(image.pixel(x, y));
        return ink;
    };
    for (AutoSizeLabel* caption :
         {part<AutoSizeLabel>(window, "CurCaption"), part<AutoSizeLabel>(window, "Caption")}) {
        SCOPED_TRACE(caption->text().toStdString());
        // A twin in the window's white, regular.
        AutoSizeLabel regular(caption->text(), &window);
        // Starting from the caption's own font keeps family and size equal, so only the weight
        // differs. The twin is a local child of the window and is destroyed first, which takes it
        // off the parent's list.
        QFont font = caption->font();
        font.setBold(false);
        regular.setFont(font);
        const int pixels = caption->font().pixelSize();
        const double ratio = double(inkOf(*caption)) / double(inkOf(regular));
        std::printf("[ ink      ] %d px window caption: bold / regular %.2f\n", pixels, ratio);
        EXPECT_GE(ratio, 1.4) << pixels << " px";
    }
}

// The label follows its text in size while its corner stays at (0, 0), so a longer text extends it
// to the right. The plain format matters for texts with angle brackets, which Qt's default
// AutoText could take for markup.
TEST_F(MainWindowTest, CaptionResizesToANewText)
{
    const int before = part<AutoSizeLabel>(window, "Caption")->width();
    part<AutoSizeLabel>(window, "Caption")
        ->setText(QStringLiteral("Мастер создания обложек: picture.jpg"));
    EXPECT_GT(part<AutoSizeLabel>(window, "Caption")->width(), before);
    EXPECT_EQ(part<AutoSizeLabel>(window, "Caption")->size(),
              part<AutoSizeLabel>(window, "Caption")->sizeHint());
    EXPECT_EQ(part<AutoSizeLabel>(window, "Caption")->pos(), QPoint(0, 0));
    // Markup is not interpreted.
    part<AutoSizeLabel>(window, "Caption")->setText(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(part<AutoSizeLabel>(window, "Caption")->textFormat(), Qt::PlainText);
}

// The right click goes first, while the count is still zero, so a label that reacts to either
// button is found out. Only the panel is shown; the window itself need not be.
TEST_F(MainWindowTest, ColorLabelsReportALeftClick)
{
    part<BevelPanel>(window, "Colors")->show();
    QSignalSpy clicks(part<ClickableLabel>(window, "Label20"), &ClickableLabel::clicked);
    QTest::mouseClick(part<ClickableLabel>(window, "Label20"), Qt::RightButton);
    EXPECT_EQ(clicks.size(), 0);
    QTest::mouseClick(part<ClickableLabel>(window, "Label20"), Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 1);
}

// Shows that bindHandler passes on the signal's arguments and turns a thrown Failure into an error
// dialog. The catch has to be there, because an exception must not leave a slot that Qt has
// called.
TEST_F(MainWindowTest, BoundHandlersShowFailuresAndGetThePreviewPosition)
{
    window.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Preview and Image1 have the same rectangle, so the picture makes way for the view under
    // test.
    part<FittedPictureView>(window, "Image1")->hide();
    part<PreviewView>(window, "Preview")->show();
    QPoint got;
    window.bindHandler(part<PreviewView>(window, "Preview"), &PreviewView::mousePressed,
                       [&](int x, int y, Qt::MouseButton) {
                           // Stored before the throw, after which nothing in the handler runs. The
                           // values are in Preview's own coordinates and equal the point pressed,
                           // with no offset for its place in the window.
                           got = QPoint(x, y);
                           throw Failure(msg::notAnInteger(QStringLiteral("abc")));
                       });
    QTest::mousePress(part<PreviewView>(window, "Preview"), Qt::LeftButton, {}, QPoint(140, 105));
    QTest::mouseRelease(part<PreviewView>(window, "Preview"), Qt::LeftButton, {}, QPoint(140, 105));
    EXPECT_EQ(got, QPoint(140, 105));
    // Exactly one message is expected, so the release must not add another.
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("'abc' is not a valid integer value.")});
}

// Runs the event loop with `script` queued; returns the loop's exit code, or
// -1 when the loop was still running after a generous guard.
int runEventLoop(const std::function<void()>& script)
{
    // Queued with no delay, the script starts as soon as the loop runs. An exit requested before
    // exec() has no effect, so calling the script first could leave the loop running until the
    // guard ends it.
    QTimer::singleShot(0, script);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(-1); });
    // After 30 seconds the loop is ended by force, so a window that fails to quit gives a failed
    // check and not a hung run. As a local object the timer stops on return and cannot disturb a
    // later loop.
    guard.start(30000);
    return QApplication::exec();
}

// The exit button and the close box must have the same result. A new window is made for each,
// since the run closes it; the fixture's window stays hidden and so does not keep Qt from seeing
// the last visible one close.
TEST_F(MainWindowTest, ExitAndTheCloseBoxEndTheEventLoopWithCodeZero)
{
    struct Case {
        const char* name;
        std::function<void(MainWindow&)> close;
    };
    const Case cases[] = {
        {"Выход",
         [](MainWindow& f) { QTest::mouseClick(part<QPushButton>(f, "btnExit"), Qt::LeftButton); }},
        {"close box", [](MainWindow& f) { f.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quill::test::ScriptedDialogs localDialogs;
        Gradient localGradient;
        MainWindow window(localDialogs, localGradient);
        window.showCentred();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Zero stands for the normal end of the loop; the guard would have given -1.
        EXPECT_EQ(runEventLoop([&] { c.close(window); }), 0);
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(localDialogs.errors().isEmpty());
    }
}

// Tests and UI automation find the components by the names they have always had.
TEST_F(MainWindowTest, ComponentsAreFoundByTheirNames)
{
    const std::pair<const char*, QWidget*> named[] = {
        {"BG", part<BitmapView>(window, "BG")},
        {"Preview", part<PreviewView>(window, "Preview")},
        {"CurCaption", part<AutoSizeLabel>(window, "CurCaption")},
        {"Image1", part<FittedPictureView>(window, "Image1")},
        {"Caption", part<AutoSizeLabel>(window, "Caption")},
        {"Label1", part<AutoSizeLabel>(window, "Label1")},
        {"btnForv", part<QPushButton>(window, "btnForv")},
        {"btnPrev", part<QPushButton>(window, "btnPrev")},
        {"btnExit", part<QPushButton>(window, "btnExit")},
        {"LoadImg", part<BevelPanel>(window, "LoadImg")},
        {"btnOpen", part<QPushButton>(window, "btnOpen")},
        {"Label2", part<AutoSizeLabel>(window, "Label2")},
        {"InnerText", part<QLineEdit>(window, "InnerText")},
        {"SetSize", part<BevelPanel>(window, "SetSize")},
        {"Label3", part<AutoSizeLabel>(window, "Label3")},
        {"Label4", part<AutoSizeLabel>(window, "Label4")},
        {"Label5", part<AutoSizeLabel>(window, "Label5")},
        {"txtWide", part<QLineEdit>(window, "txtWide")},
        {"txtHigh", part<QLineEdit>(window, "txtHigh")},
        {"Colors", part<BevelPanel>(window, "Colors")},
        {"Label20", part<ClickableLabel>(window, "Label20")},
        {"Label13", part<ClickableLabel>(window, "Label13")},
        {"Label15", part<ClickableLabel>(window, "Label15")},
        {"txtTopRed", part<QLineEdit>(window, "txtTopRed")},
        {"txtBottomBlue", part<QLineEdit>(window, "txtBottomBlue")},
        {"txtTransGreen", part<QLineEdit>(window, "txtTransGreen")},
        {"Mirrors", part<BevelPanel>(window, "Mirrors")},
        {"Label7", part<AutoSizeLabel>(window, "Label7")},
        {"Label8", part<AutoSizeLabel>(window, "Label8")},
        {"txtMirrorLen", part<QLineEdit>(window, "txtMirrorLen")},
        {"txtStartShading", part<QLineEdit>(window, "txtStartShading")},
        {"Shadows", part<BevelPanel>(window, "Shadows")},
        {"Label10", part<AutoSizeLabel>(window, "Label10")},
        {"Label11", part<AutoSizeLabel>(window, "Label11")},
        {"Label14", part<ClickableLabel>(window, "Label14")},
        {"txtShadowLen", part<QLineEdit>(window, "txtShadowLen")},
        {"txtAngle", part<QLineEdit>(window, "txtAngle")},
        {"txtShadRed", part<QLineEdit>(window, "txtShadRed")},
    };
    for (const auto& [name, widget] : named) {
        SCOPED_TRACE(name);
        // The search goes through all levels of the tree and returns every match, so the
        // comparison with a one-element list also fails when two widgets share a name.
        const QList<QWidget*> found = window.findChildren<QWidget*>(QLatin1String(name));
        EXPECT_EQ(found, QList<QWidget*>{widget});
    }
}

// A failure in a handler must be shown and then forgotten: the loop has to go on and accept the
// next click.
TEST_F(MainWindowTest, EventLoopGoesOnAfterAFailure)
{
    window.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.bindHandler(part<QPushButton>(window, "btnOpen"), &QPushButton::clicked,
                       [] { throw Failure(msg::bitmapNotValid()); });
    // click() calls the handlers directly and returns after them, so the failure has been reported
    // before btnExit is clicked. An exception that got past the binding would keep the second
    // click from happening.
    const int code = runEventLoop([&] {
        part<QPushButton>(window, "btnOpen")->click();
        part<QPushButton>(window, "btnExit")->click();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("Bitmap image is not valid.")});
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace quill
