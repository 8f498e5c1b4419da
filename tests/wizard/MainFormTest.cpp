/*
 * Checks the wizard's main form as one widget tree: geometry, fonts, texts, colours, focus chain,
 * backdrop pixels, mouse input and the way it ends the event loop. The fixture wires a new form to
 * a scripted dialogs object and a gradient, and tests read both back to see what the form did with
 * them. Many tests inspect the form without showing it; those that need a real window call
 * showCentred and wait until it is exposed. A QApplication has to exist before the fixture is
 * built, because it creates widgets.
 */
#include "MainForm.h"

#include "Backdrop.h"
#include "Failure.h"
#include "Messages.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>

namespace quill {
namespace {

// Member order matters: the form is constructed last, from the two objects above it, and destroyed
// first, so what it was given outlives it. Googletest builds a new fixture for each test, so a
// text or visibility changed in one test does not reach the next.
class MainFormTest : public ::testing::Test {
protected:
    quill::test::ScriptedDialogs dialogs;
    Gradient gradient;
    TMainForm form{dialogs, gradient};
};

// Reads a pixel from a surface with 3 bytes per pixel in the order blue, green, red, so p[2] is
// the red that QColor takes first. The caller keeps x and y inside the surface.
QColor pixelAt(const Surface& surface, int x, int y)
{
    const uint8_t* p = surface.rowAddress(y) + x * 3;
    return QColor(p[2], p[1], p[0]);
}

// Equal minimum and maximum sizes are what fix a window's size in Qt. The size is checked again on
// screen, because showing is the moment when a window system could change it.
TEST_F(MainFormTest, WindowIsAFixedDialogFrameWithA640By480ClientArea)
{
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quillbox"));
    EXPECT_EQ(form.size(), QSize(640, 480));
    EXPECT_EQ(form.minimumSize(), QSize(640, 480));
    EXPECT_EQ(form.maximumSize(), QSize(640, 480));
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    form.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.size(), QSize(640, 480));
    // geometry() leaves out the title bar and frame, so it is the middle of the client area that
    // must meet the middle of the free screen area.
    const QRect screen = form.screen()->availableGeometry();
    EXPECT_EQ(form.geometry().center(), screen.center());
}

TEST_F(MainFormTest, CaptionFontsAreTheEmbeddedTahoma)
{
    struct Case {
        const char* name;
        QWidget* label;
        int pixels;
        bool bold;
    };
    const Case cases[] = {
        {"CurCaption", form.CurCaption, 21, true}, {"Caption", form.Caption, 27, true},
        {"Label1", form.Label1, 13, false},        {"window", &form, 11, false},
        {"Label2", form.Label2, 11, false},        {"btnForv", form.btnForv, 11, false},
        {"txtWide", form.txtWide, 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // QFontInfo describes the font Qt really matched, while QFont only repeats what was asked
        // for. If Tahoma were not loaded, the family would name a substitute and the check would
        // fail.
        const QFontInfo info(c.label->font());
        EXPECT_EQ(info.family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(info.pixelSize(), c.pixels);
        EXPECT_EQ(info.bold(), c.bold);
    }
    for (const Case& c : cases) {
        // The cast gives null for the form, the button and the edit, which leaves the four labels.
        // Their height must be one line of the font, without a vertical margin.
        if (auto* label = qobject_cast<QLabel*>(c.label)) {
            SCOPED_TRACE(c.name);
            const QFontMetrics metrics(label->font());
            EXPECT_EQ(label->height(), metrics.height());
            EXPECT_EQ(label->size(), label->sizeHint());
        }
    }
}

// Expresses the expected rectangles through the measured label heights, so the layout rule is
// tested apart from the font's exact metrics; the next test pins the numbers.
TEST_F(MainFormTest, LayoutFollowsTheLabelHeights)
{
    const int cur = form.CurCaption->height();
    const int cap = form.Caption->height();
    const int ver = form.Label1->height();
    struct Case {
        const char* name;
        QWidget* widget;
        QRect expected;
    };
    // The panel and the last button both end at x = 632, 8 short of the edge (332 + 300 and 557 +
    // 75). The panel's bottom lies at 480 - 25 - 16 = 439, 8 above the buttons at 447. Preview and
    // Image1 take up the same rectangle.
    const Case cases[] = {
        {"BG", form.BG, {0, 0, 640, 480}},
        {"btnExit", form.btnExit, {397, 447, 75, 25}},
        {"btnPrev", form.btnPrev, {480, 447, 75, 25}},
        {"btnForv", form.btnForv, {557, 447, 75, 25}},
        {"LoadImg", form.LoadImg, {332, 39 + cur + 8, 300, 480 - (39 + cur + 8) - 25 - 16}},
        {"Preview", form.Preview, {30, cap + 30, 280, 480 - 90 - cap}},
        {"Image1", form.Image1, {30, cap + 30, 280, 480 - 90 - cap}},
        {"Caption", form.Caption, {0, 0, form.Caption->width(), cap}},
        {"CurCaption", form.CurCaption, {340, 39, form.CurCaption->width(), cur}},
        {"Label1", form.Label1, {8, 480 - 8 - ver, form.Label1->width(), ver}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->geometry(), c.expected);
    }
}

// The panel's top is 39 + 22 + 8 = 69 and its height 480 - 69 - 25 - 16 = 370. The picture is
// limited by its width: 768 × 280 / 1024 = 210, and (363 - 210) / 2 = 76.5 is rounded down to 76.
TEST_F(MainFormTest, EmbeddedTahomaGivesTheseFigures)
{
    // The label heights of this build's font (Wine's Tahoma): CurCaption 22,
    // Caption 27, Label1 13; the layout follows from them.
    EXPECT_EQ(form.CurCaption->height(), 22);
    EXPECT_EQ(form.Caption->height(), 27);
    EXPECT_EQ(form.Label1->height(), 13);
    EXPECT_EQ(form.LoadImg->geometry(), QRect(332, 69, 300, 370));
    EXPECT_EQ(form.Preview->geometry(), QRect(30, 57, 280, 363));
    EXPECT_EQ(form.Label1->pos(), QPoint(8, 459));
    // The welcome picture, 1024 × 768, reduced to 280 × 210 and centred.
    EXPECT_EQ(form.Image1->fittedRect(), QRect(0, 76, 280, 210));
}

// The form is not shown here, so isVisible() would be false for everything in it;
// isVisibleTo(&form) tells what would appear if the form were shown.
TEST_F(MainFormTest, InitialStateIsTheFirstPage)
{
    EXPECT_EQ(form.CurCaption->text(), QStringLiteral("Загрузка изображения"));
    EXPECT_EQ(form.Caption->text(), QStringLiteral("Мастер создания обложек"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Quillbox " QUILLBOX_VERSION));
    EXPECT_TRUE(form.LoadImg->isVisibleTo(&form));
    for (QWidget* panel : {form.SetSize, form.Colors, form.Mirrors, form.Shadows})
        EXPECT_FALSE(panel->isVisibleTo(&form)) << panel->objectName().toStdString();
    EXPECT_FALSE(form.Preview->isVisibleTo(&form));
    EXPECT_TRUE(form.Image1->isVisibleTo(&form));
    EXPECT_EQ(form.Image1->pictureSize(), QSize(1024, 768));
    EXPECT_FALSE(form.btnForv->isEnabled());
    EXPECT_FALSE(form.btnPrev->isEnabled());
    EXPECT_TRUE(form.btnExit->isEnabled());
}

// Walks the fields by number from 0 to FieldCount - 1, so the enum values have to stay without
// gaps. Object name, lookup by that name and default text must agree for each.
TEST_F(MainFormTest, FieldsStartAtTheirDefaultsAndAreReadAsTyped)
{
    for (int i = 0; i < FieldCount; ++i) {
        const Field f = Field(i);
        SCOPED_TRACE(fieldName(f).toStdString());
        QLineEdit* edit = form.field(f);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->objectName(), fieldName(f));
        EXPECT_EQ(form.findChild<QLineEdit*>(fieldName(f)), edit);
        EXPECT_EQ(form.fieldText(f), defaultFieldText(f));
        // Free text: no filter, no length limit.
        EXPECT_EQ(edit->validator(), nullptr);
        EXPECT_EQ(edit->inputMask(), QString());
        EXPECT_EQ(edit->height(), 21);

        // Longer than a line edit takes by default.
        const QString typed = QStringLiteral(" x-1$%1 ").arg(i) + QString(40000, QChar('9'));
        // The leading blank and the letters would reveal trimming or number parsing on reading.
        // For field 0 the text has 40,007 characters, and QLineEdit's default limit of 32,767
        // would cut it.
        edit->setText(typed);
        EXPECT_EQ(form.fieldText(f), typed);
    }
    // The named members are the same edits.
    EXPECT_EQ(form.field(Field::InnerText), form.InnerText);
    EXPECT_EQ(form.field(Field::txtWide), form.txtWide);
    EXPECT_EQ(form.field(Field::txtAngle), form.txtAngle);
    EXPECT_EQ(form.field(Field::txtShadBlue), form.txtShadBlue);
}

// Positions are relative to the parent, so the parent is checked with them: btnOpen at (96, 19) in
// LoadImg, whose corner is at (332, 69), lies at (428, 88) in the form.
TEST_F(MainFormTest, TextsArePlacedAsDesigned)
{
    struct Case {
        const char* name;
        QWidget* widget;
        QWidget* parent;
        QString text;
        QPoint pos;
    };
    // Tries label, then button, then edit. The last cast is used without a test, so a new row in
    // the table must be one of these three kinds.
    const auto textOf = [](QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<QPushButton*>(w))
            return button->text();
        return qobject_cast<QLineEdit*>(w)->text();
    };
    const Case cases[] = {
        {"btnForv", form.btnForv, &form, QStringLiteral("Далее >"), {557, 447}},
        {"btnPrev", form.btnPrev, &form, QStringLiteral("< Назад"), {480, 447}},
        {"btnExit", form.btnExit, &form, QStringLiteral("Выход"), {397, 447}},
        {"btnOpen", form.btnOpen, form.LoadImg, QStringLiteral("Открыть изображение"), {96, 19}},
        {"Label2",
         form.Label2,
         form.LoadImg,
         QStringLiteral("Текст для подписи картинки"),
         {8, 79}},
        {"InnerText", form.InnerText, form.LoadImg, QString(), {161, 76}},
        {"Label3", form.Label3, form.SetSize, QStringLiteral("Введите размеры обложки "), {15, 8}},
        {"Label4", form.Label4, form.SetSize, QStringLiteral("Ширина"), {80, 38}},
        {"Label5", form.Label5, form.SetSize, QStringLiteral("Высота"), {80, 70}},
        {"txtWide", form.txtWide, form.SetSize, QStringLiteral("800"), {142, 35}},
        {"txtHigh", form.txtHigh, form.SetSize, QStringLiteral("600"), {142, 67}},
        {"Label20", form.Label20, form.Colors, QStringLiteral("Цвет фона сверху"), {8, 10}},
        {"Label13", form.Label13, form.Colors, QStringLiteral("Цвет фона снизу"), {15, 44}},
        {"Label15", form.Label15, form.Colors, QStringLiteral("Прозрачный цвет"), {12, 80}},
        {"txtTopRed", form.txtTopRed, form.Colors, QStringLiteral("0"), {107, 10}},
        {"txtTopGreen", form.txtTopGreen, form.Colors, QStringLiteral("0"), {151, 10}},
        {"txtTopBlue", form.txtTopBlue, form.Colors, QStringLiteral("0"), {195, 10}},
        {"txtBottomRed", form.txtBottomRed, form.Colors, QStringLiteral("0"), {107, 44}},
        {"txtBottomGreen", form.txtBottomGreen, form.Colors, QStringLiteral("0"), {151, 44}},
        {"txtBottomBlue", form.txtBottomBlue, form.Colors, QStringLiteral("0"), {195, 44}},
        {"txtTransRed", form.txtTransRed, form.Colors, QStringLiteral("255"), {107, 79}},
        {"txtTransGreen", form.txtTransGreen, form.Colors, QStringLiteral("0"), {151, 79}},
        {"txtTransBlue", form.txtTransBlue, form.Colors, QStringLiteral("255"), {195, 79}},
        {"Label7", form.Label7, form.Mirrors, QStringLiteral("Длина затенения"), {80, 30}},
        {"Label8", form.Label8, form.Mirrors, QStringLiteral("Начальное затенение"), {56, 65}},
        {"txtMirrorLen", form.txtMirrorLen, form.Mirrors, QStringLiteral("200"), {174, 27}},
        {"txtStartShading", form.txtStartShading, form.Mirrors, QStringLiteral("100"), {173, 60}},
        {"Label10", form.Label10, form.Shadows, QStringLiteral("Длина тени"), {133, 20}},
        {"Label11",
         form.Label11,
         form.Shadows,
         QStringLiteral("Угол наклона от вертикали"),
         {48, 54}},
        {"Label14", form.Label14, form.Shadows, QStringLiteral("Цвет тени"), {64, 91}},
        {"txtShadowLen", form.txtShadowLen, form.Shadows, QStringLiteral("50"), {206, 17}},
        {"txtShadRed", form.txtShadRed, form.Shadows, QStringLiteral("127"), {137, 89}},
        {"txtShadGreen", form.txtShadGreen, form.Shadows, QStringLiteral("127"), {176, 89}},
        {"txtShadBlue", form.txtShadBlue, form.Shadows, QStringLiteral("127"), {215, 89}},
        {"txtAngle", form.txtAngle, form.Shadows, QStringLiteral("30"), {208, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->parentWidget(), c.parent);
        EXPECT_EQ(textOf(c.widget), c.text);
        EXPECT_EQ(c.widget->pos(), c.pos);
    }
    EXPECT_TRUE(form.Label3->text().endsWith(' '));
}

TEST_F(MainFormTest, ControlSizesAndWidths)
{
    struct Case {
        const char* name;
        QWidget* widget;
        QSize size;
    };
    const Case cases[] = {
        {"btnOpen", form.btnOpen, {122, 22}},
        {"InnerText", form.InnerText, {134, 21}},
        {"txtWide", form.txtWide, {67, 21}},
        {"txtHigh", form.txtHigh, {67, 21}},
        {"txtTopRed", form.txtTopRed, {30, 21}},
        {"txtTransBlue", form.txtTransBlue, {30, 21}},
        {"txtMirrorLen", form.txtMirrorLen, {67, 21}},
        {"txtStartShading", form.txtStartShading, {67, 21}},
        {"txtShadowLen", form.txtShadowLen, {43, 21}},
        {"txtShadRed", form.txtShadRed, {33, 21}},
        {"txtShadBlue", form.txtShadBlue, {33, 21}},
        {"txtAngle", form.txtAngle, {41, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->size(), c.size);
    }
    // The panels share their width, black background and lowered inner edge; only Shadows has a
    // raised outer edge, hence the choice inside the loop.
    for (BevelPanel* panel :
         {form.LoadImg, form.SetSize, form.Colors, form.Mirrors, form.Shadows}) {
        EXPECT_EQ(panel->width(), 300);
        EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_EQ(panel->innerBevel(), Bevel::Lowered);
        EXPECT_EQ(panel->outerBevel(), panel == form.Shadows ? Bevel::Raised : Bevel::None);
    }
}

TEST_F(MainFormTest, EditTintsAndTextColour)
{
    // Taken from a plain edit at run time, so untinted fields are compared with the current
    // style's own background and not with a fixed colour.
    const QColor ordinary = QLineEdit().palette().color(QPalette::Base);
    const QColor red(255, 127, 127), green(127, 255, 127), blue(127, 127, 255), white(Qt::white);
    const std::pair<Field, QColor> cases[] = {
        {Field::InnerText, ordinary},    {Field::txtWide, ordinary},
        {Field::txtHigh, ordinary},      {Field::txtTopRed, red},
        {Field::txtTopGreen, green},     {Field::txtTopBlue, blue},
        {Field::txtBottomRed, red},      {Field::txtBottomGreen, green},
        {Field::txtBottomBlue, blue},    {Field::txtTransRed, red},
        {Field::txtTransGreen, green},   {Field::txtTransBlue, blue},
        {Field::txtMirrorLen, white},    {Field::txtStartShading, white},
        {Field::txtShadowLen, ordinary}, {Field::txtAngle, ordinary},
        {Field::txtShadRed, red},        {Field::txtShadGreen, green},
        {Field::txtShadBlue, blue},
    };
    for (const auto& [field, tint] : cases) {
        SCOPED_TRACE(fieldName(field).toStdString());
        const QPalette p = form.field(field)->palette();
        EXPECT_EQ(p.color(QPalette::Base), tint);
        EXPECT_EQ(p.color(QPalette::Text), QColor(Qt::black));
    }
    // Labels are white on the black window and panels.
    EXPECT_EQ(form.Label2->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form.CurCaption->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::black));
}

// Follows Qt's focus chain without pressing Tab and without regard to visibility, so the fields on
// hidden panels count too. In this order txtAngle comes last, after the shadow colour edits.
TEST_F(MainFormTest, TabOrderRunsThroughButtonsThenPanelsInPageOrder)
{
    const QList<QWidget*> expected = {
        form.btnForv,       form.btnPrev,         form.btnExit,       form.btnOpen,
        form.InnerText,     form.txtWide,         form.txtHigh,       form.txtTopRed,
        form.txtTopGreen,   form.txtTopBlue,      form.txtBottomRed,  form.txtBottomGreen,
        form.txtBottomBlue, form.txtTransRed,     form.txtTransGreen, form.txtTransBlue,
        form.txtMirrorLen,  form.txtStartShading, form.txtShadowLen,  form.txtShadRed,
        form.txtShadGreen,  form.txtShadBlue,     form.txtAngle,
    };
    QList<QWidget*> chain;
    QWidget* w = form.btnForv;
    // The chain is a ring, so the walk ends when it is back at btnForv. It also passes widgets
    // where Tab does not stop, such as the plain labels, and the focus policy test drops those.
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w;
        w = w->nextInFocusChain();
    } while (w != form.btnForv);
    EXPECT_EQ(chain, expected);
}

TEST_F(MainFormTest, HintsAreToolTips)
{
    EXPECT_EQ(form.Preview->toolTip(),
              QStringLiteral("Нажмите и удерживайте кнопку мыши, чтобы переместить картинку"));
    for (QLabel* label : {static_cast<QLabel*>(form.Label20), static_cast<QLabel*>(form.Label13),
                          static_cast<QLabel*>(form.Label15), static_cast<QLabel*>(form.Label14)})
        EXPECT_EQ(label->toolTip(), QStringLiteral("Для изменения цвета, щелкните сюда"));
    EXPECT_EQ(form.Label2->toolTip(), QString());
}

// Compares the backdrop with three fixed colours, then row by row with a gradient computed here.
// The fixed values catch a change in the gradient code itself, which the second comparison would
// miss because both sides would change together.
TEST_F(MainFormTest, BackdropIsTheLiftedGradientOneColourPerRow)
{
    const Surface& bg = form.BG->bitmap();
    ASSERT_EQ(bg.width(), 640);
    ASSERT_EQ(bg.height(), 480);
    EXPECT_EQ(pixelAt(bg, 0, 0), QColor(0, 64, 0));
    EXPECT_EQ(pixelAt(bg, 0, 240), QColor(46, 106, 78));
    EXPECT_EQ(pixelAt(bg, 0, 479), QColor(75, 110, 128));

    Gradient reference;
    reference.SetGradient(BackdropTop, BackdropBottom, 480);
    for (int y = 0; y < 480; ++y) {
        const ColorRef c = packRGB(reference.GradientColor(y));
        const QColor expected(redOf(c), greenOf(c), blueOf(c));
        for (int x = 0; x < 640; ++x) {
            // Leaves at the first wrong pixel; a wrong gradient could otherwise report up to 640 ×
            // 480 = 307,200 failures.
            if (pixelAt(bg, x, y) != expected) {
                ADD_FAILURE() << "row " << y << " column " << x;
                return;
            }
        }
    }
    // The window set the shared gradient for its backdrop.
    EXPECT_EQ(gradient.start(), BackdropTop);
    EXPECT_EQ(gradient.length(), 480);
}

// The expected backdrop is built from constants, not from the colour fields, so new values typed
// there must leave the window's background as it was.
TEST_F(MainFormTest, BackdropShowsBehindTheLabelsAndStaysWhenFieldsChange)
{
    form.txtTopRed->setText(QStringLiteral("255"));
    form.txtBottomBlue->setText(QStringLiteral("0"));
    // In this shot the fitted picture starts at (30, 57) + (0, 76) = (30, 133), so the transparent
    // row checked above it is 132. A backdrop row has one colour throughout, so column 0 serves
    // for the comparison.
    const QImage shot = form.grab().toImage();
    // Left of the picture area and above the version label: the backdrop.
    EXPECT_EQ(shot.pixelColor(10, 240), QColor(46, 106, 78));
    EXPECT_EQ(shot.pixelColor(639, 0), QColor(0, 64, 0));
    // Inside the fitted welcome picture something else shows.
    const QRect picture = form.Image1->fittedRect().translated(form.Image1->pos());
    EXPECT_NE(shot.pixelColor(picture.center()), QColor(46, 106, 78));
    // Above and below the fitted picture Image1 is transparent.
    EXPECT_EQ(shot.pixelColor(picture.center().x(), picture.top() - 1),
              pixelAt(form.BG->bitmap(), 0, picture.top() - 1));
}

// On a label without a cursor of its own, cursor() returns the one inherited from the parent.
// WA_SetCursor tells whether the label set one itself.
TEST_F(MainFormTest, ColourLabelsShowThePointingHandAndNoOtherLabelDoes)
{
    for (QLabel* label : {static_cast<QLabel*>(form.Label20), static_cast<QLabel*>(form.Label13),
                          static_cast<QLabel*>(form.Label15), static_cast<QLabel*>(form.Label14)}) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_TRUE(label->testAttribute(Qt::WA_SetCursor));
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    }
    for (QLabel* label : {static_cast<QLabel*>(form.Label2), static_cast<QLabel*>(form.Caption),
                          static_cast<QLabel*>(form.CurCaption)}) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_FALSE(label->testAttribute(Qt::WA_SetCursor));
    }
}

TEST_F(MainFormTest, CaptionsAreDrawnWithAtLeast1Point4TimesTheInkOfTheRegularFace)
{
    // A label's text drawn on black: the sum of the grey levels.
    const auto inkOf = [](QLabel& label) {
        QImage image(label.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        // DrawChildren alone leaves out the label's background, so the black fill stays and only
        // the text adds to the sum.
        label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int64_t ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += qGray(image.pixel(x, y));
        return ink;
    };
    for (AutoSizeLabel* caption : {form.CurCaption, form.Caption}) {
        SCOPED_TRACE(caption->text().toStdString());
        // A twin in the window's white, regular.
        AutoSizeLabel regular(caption->text(), &form);
        // Copying the caption's font keeps family and pixel size, so the weight is the only
        // difference between the drawings. The twin is destroyed at the end of each pass, before
        // the form that is its parent.
        QFont font = caption->font();
        font.setBold(false);
        regular.setFont(font);
        const int pixels = caption->font().pixelSize();
        const double ratio = double(inkOf(*caption)) / double(inkOf(regular));
        std::printf("[ ink      ] %d px window caption: bold / regular %.2f\n", pixels, ratio);
        EXPECT_GE(ratio, 1.4) << pixels << " px";
    }
}

TEST_F(MainFormTest, CaptionResizesToANewText)
{
    const int before = form.Caption->width();
    form.Caption->setText(QStringLiteral("Мастер создания обложек: picture.jpg"));
    EXPECT_GT(form.Caption->width(), before);
    EXPECT_EQ(form.Caption->size(), form.Caption->sizeHint());
    EXPECT_EQ(form.Caption->pos(), QPoint(0, 0));
    // Markup is not interpreted.
    form.Caption->setText(QStringLiteral("<b>x</b>"));
    // Qt's default format, AutoText, would take this string for rich text and show a bold x
    // without the tags.
    EXPECT_EQ(form.Caption->textFormat(), Qt::PlainText);
}

// The right click comes first, so a label that answers to either button already fails at the zero
// count. Colors is hidden on the first page and has to be shown.
TEST_F(MainFormTest, ColourLabelsReportALeftClick)
{
    form.Colors->show();
    QSignalSpy clicks(form.Label20, &ClickableLabel::clicked);
    QTest::mouseClick(form.Label20, Qt::RightButton);
    EXPECT_EQ(clicks.size(), 0);
    QTest::mouseClick(form.Label20, Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 1);
}

// A handler bound with bindHandler may throw: the Failure ends up as a text in the dialogs object.
// Qt does not support exceptions that leave a slot, so a plain connect would not do here. Image1
// is hidden first because it covers the same rectangle as Preview.
TEST_F(MainFormTest, BoundHandlersShowFailuresAndGetThePreviewPosition)
{
    form.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Image1->hide();
    form.Preview->show();
    QPoint got;
    form.bindHandler(form.Preview, &PreviewView::mousePressed, [&](int x, int y) {
        got = QPoint(x, y);
        throw Failure(msg::notAnInteger(QStringLiteral("abc")));
    });
    QTest::mousePress(form.Preview, Qt::LeftButton, {}, QPoint(140, 105));
    QTest::mouseRelease(form.Preview, Qt::LeftButton, {}, QPoint(140, 105));
    EXPECT_EQ(got, QPoint(140, 105));
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("'abc' is not a valid integer value.")});
}

// Runs the event loop with `script` queued; returns the loop's exit code, or
// -1 when the loop was still running after a generous guard.
int runEventLoop(const std::function<void()>& script)
{
    // A zero-delay timer fires only once the loop runs, so the script acts from inside exec().
    // Called directly, it could ask for the exit before the loop starts, and that request would be
    // lost.
    QTimer::singleShot(0, script);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(-1); });
    // The limit is 30 seconds. The timer is local, so it is gone when the function returns and
    // cannot end a later test's loop.
    guard.start(30000);
    return QApplication::exec();
}

// Each pass has its own window, because the run closes it. The fixture's form exists as well but
// is not shown, and Qt looks only at visible windows when it decides whether the last one has
// closed.
TEST_F(MainFormTest, ExitAndTheCloseBoxEndTheEventLoopWithCodeZero)
{
    struct Case {
        const char* name;
        std::function<void(TMainForm&)> close;
    };
    const Case cases[] = {
        {"Выход", [](TMainForm& f) { QTest::mouseClick(f.btnExit, Qt::LeftButton); }},
        {"close box", [](TMainForm& f) { f.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quill::test::ScriptedDialogs localDialogs;
        Gradient localGradient;
        TMainForm window(localDialogs, localGradient);
        window.showCentred();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(runEventLoop([&] { c.close(window); }), 0);
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(localDialogs.errors().isEmpty());
    }
}

// One script clicks a button whose handler fails and then the exit button. click() runs the
// handlers before it returns, so the second click is reached only if the failure was dealt with
// inside the first.
TEST_F(MainFormTest, EventLoopGoesOnAfterAFailure)
{
    form.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.bindHandler(form.btnOpen, &QPushButton::clicked,
                     [] { throw Failure(msg::bitmapNotValid()); });
    const int code = runEventLoop([&] {
        form.btnOpen->click();
        form.btnExit->click();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("Bitmap image is not valid.")});
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace quill
