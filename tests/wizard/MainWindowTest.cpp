#include "MainWindow.h"

#include "Backdrop.h"
#include "Failure.h"
#include "Messages.h"
#include "ScriptedDialogs.h"

#include <QAccessible>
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

class MainWindowTest : public ::testing::Test {
protected:
    quill::test::ScriptedDialogs dialogs;
    Gradient gradient;
    MainWindow form{dialogs, gradient};
};

QColor pixelAt(const Surface& surface, int x, int y)
{
    const uint8_t* p = surface.rowAddress(y) + x * 3;
    return QColor(p[2], p[1], p[0]);
}

TEST_F(MainWindowTest, WindowIsAFixedDialogFrameWithA640By480ClientArea)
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
    const QRect screen = form.screen()->availableGeometry();
    EXPECT_EQ(form.geometry().center(), screen.center());
}

TEST_F(MainWindowTest, CaptionFontsAreTheEmbeddedTahoma)
{
    struct Case {
        const char* name;
        QWidget* label;
        int pixels;
        bool bold;
    };
    const Case cases[] = {
        {"CurCaption", form.pageNameLabel, 21, true}, {"Caption", form.titleLabel, 27, true},
        {"Label1", form.versionLabel, 13, false},     {"window", &form, 11, false},
        {"Label2", form.captionLabel, 11, false},     {"btnForv", form.nextButton, 11, false},
        {"txtWide", form.coverWidthEdit, 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QFontInfo info(c.label->font());
        EXPECT_EQ(info.family(), QStringLiteral("Tahoma"));
        EXPECT_EQ(info.pixelSize(), c.pixels);
        EXPECT_EQ(info.bold(), c.bold);
    }
    for (const Case& c : cases) {
        if (auto* label = qobject_cast<QLabel*>(c.label)) {
            SCOPED_TRACE(c.name);
            const QFontMetrics metrics(label->font());
            EXPECT_EQ(label->height(), metrics.height());
            EXPECT_EQ(label->size(), label->sizeHint());
        }
    }
}

TEST_F(MainWindowTest, LayoutFollowsTheLabelHeights)
{
    const int cur = form.pageNameLabel->height();
    const int cap = form.titleLabel->height();
    const int ver = form.versionLabel->height();
    struct Case {
        const char* name;
        QWidget* widget;
        QRect expected;
    };
    const Case cases[] = {
        {"BG", form.backdropView, {0, 0, 640, 480}},
        {"btnExit", form.exitButton, {397, 447, 75, 25}},
        {"btnPrev", form.backButton, {480, 447, 75, 25}},
        {"btnForv", form.nextButton, {557, 447, 75, 25}},
        {"LoadImg", form.picturePanel, {332, 39 + cur + 8, 300, 480 - (39 + cur + 8) - 25 - 16}},
        {"Preview", form.previewView, {30, cap + 30, 280, 480 - 90 - cap}},
        {"Image1", form.welcomeView, {30, cap + 30, 280, 480 - 90 - cap}},
        {"Caption", form.titleLabel, {0, 0, form.titleLabel->width(), cap}},
        {"CurCaption", form.pageNameLabel, {340, 39, form.pageNameLabel->width(), cur}},
        {"Label1", form.versionLabel, {8, 480 - 8 - ver, form.versionLabel->width(), ver}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->geometry(), c.expected);
    }
}

TEST_F(MainWindowTest, EmbeddedTahomaGivesTheseFigures)
{
    // The label heights of this build's font (Wine's Tahoma): pageNameLabel 22,
    // titleLabel 27, versionLabel 13; the layout follows from them.
    EXPECT_EQ(form.pageNameLabel->height(), 22);
    EXPECT_EQ(form.titleLabel->height(), 27);
    EXPECT_EQ(form.versionLabel->height(), 13);
    EXPECT_EQ(form.picturePanel->geometry(), QRect(332, 69, 300, 370));
    EXPECT_EQ(form.previewView->geometry(), QRect(30, 57, 280, 363));
    EXPECT_EQ(form.versionLabel->pos(), QPoint(8, 459));
    // The welcome picture, 1024 × 768, reduced to 280 × 210 and centred.
    EXPECT_EQ(form.welcomeView->fittedRect(), QRect(0, 76, 280, 210));
}

TEST_F(MainWindowTest, InitialStateIsTheFirstPage)
{
    EXPECT_EQ(form.pageNameLabel->text(), QStringLiteral("Загрузка изображения"));
    EXPECT_EQ(form.titleLabel->text(), QStringLiteral("Мастер создания обложек"));
    EXPECT_EQ(form.versionLabel->text(), QStringLiteral("Quillbox " QUILLBOX_VERSION));
    EXPECT_TRUE(form.picturePanel->isVisibleTo(&form));
    for (QWidget* panel :
         {form.sizePanel, form.colorsPanel, form.reflectionPanel, form.shadowPanel})
        EXPECT_FALSE(panel->isVisibleTo(&form)) << panel->objectName().toStdString();
    EXPECT_FALSE(form.previewView->isVisibleTo(&form));
    EXPECT_TRUE(form.welcomeView->isVisibleTo(&form));
    EXPECT_EQ(form.welcomeView->pictureSize(), QSize(1024, 768));
    EXPECT_FALSE(form.nextButton->isEnabled());
    EXPECT_FALSE(form.backButton->isEnabled());
    EXPECT_TRUE(form.exitButton->isEnabled());
}

TEST_F(MainWindowTest, FieldsStartAtTheirDefaultsAndAreReadAsTyped)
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
        edit->setText(typed);
        EXPECT_EQ(form.fieldText(f), typed);
    }
    // The named members are the same edits.
    EXPECT_EQ(form.field(Field::Caption), form.captionEdit);
    EXPECT_EQ(form.field(Field::CoverWidth), form.coverWidthEdit);
    EXPECT_EQ(form.field(Field::ShadowAngle), form.shadowAngleEdit);
    EXPECT_EQ(form.field(Field::ShadowBlue), form.shadowBlueEdit);
}

TEST_F(MainWindowTest, TextsArePlacedAsDesigned)
{
    struct Case {
        const char* name;
        QWidget* widget;
        QWidget* parent;
        QString text;
        QPoint pos;
    };
    const auto textOf = [](QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<QPushButton*>(w))
            return button->text();
        return qobject_cast<QLineEdit*>(w)->text();
    };
    const Case cases[] = {
        {"btnForv", form.nextButton, &form, QStringLiteral("Далее >"), {557, 447}},
        {"btnPrev", form.backButton, &form, QStringLiteral("< Назад"), {480, 447}},
        {"btnExit", form.exitButton, &form, QStringLiteral("Выход"), {397, 447}},
        {"btnOpen",
         form.openButton,
         form.picturePanel,
         QStringLiteral("Открыть изображение"),
         {96, 19}},
        {"Label2",
         form.captionLabel,
         form.picturePanel,
         QStringLiteral("Текст для подписи картинки"),
         {8, 79}},
        {"InnerText", form.captionEdit, form.picturePanel, QString(), {161, 76}},
        {"Label3",
         form.sizePromptLabel,
         form.sizePanel,
         QStringLiteral("Введите размеры обложки "),
         {15, 8}},
        {"Label4", form.widthLabel, form.sizePanel, QStringLiteral("Ширина"), {80, 38}},
        {"Label5", form.heightLabel, form.sizePanel, QStringLiteral("Высота"), {80, 70}},
        {"txtWide", form.coverWidthEdit, form.sizePanel, QStringLiteral("800"), {142, 35}},
        {"txtHigh", form.coverHeightEdit, form.sizePanel, QStringLiteral("600"), {142, 67}},
        {"Label20",
         form.topColorLabel,
         form.colorsPanel,
         QStringLiteral("Цвет фона сверху"),
         {8, 10}},
        {"Label13",
         form.bottomColorLabel,
         form.colorsPanel,
         QStringLiteral("Цвет фона снизу"),
         {15, 44}},
        {"Label15",
         form.transparentColorLabel,
         form.colorsPanel,
         QStringLiteral("Прозрачный цвет"),
         {12, 80}},
        {"txtTopRed", form.topRedEdit, form.colorsPanel, QStringLiteral("0"), {107, 10}},
        {"txtTopGreen", form.topGreenEdit, form.colorsPanel, QStringLiteral("0"), {151, 10}},
        {"txtTopBlue", form.topBlueEdit, form.colorsPanel, QStringLiteral("0"), {195, 10}},
        {"txtBottomRed", form.bottomRedEdit, form.colorsPanel, QStringLiteral("0"), {107, 44}},
        {"txtBottomGreen", form.bottomGreenEdit, form.colorsPanel, QStringLiteral("0"), {151, 44}},
        {"txtBottomBlue", form.bottomBlueEdit, form.colorsPanel, QStringLiteral("0"), {195, 44}},
        {"txtTransRed",
         form.transparentRedEdit,
         form.colorsPanel,
         QStringLiteral("255"),
         {107, 79}},
        {"txtTransGreen",
         form.transparentGreenEdit,
         form.colorsPanel,
         QStringLiteral("0"),
         {151, 79}},
        {"txtTransBlue",
         form.transparentBlueEdit,
         form.colorsPanel,
         QStringLiteral("255"),
         {195, 79}},
        {"Label7",
         form.reflectionLengthLabel,
         form.reflectionPanel,
         QStringLiteral("Длина затенения"),
         {80, 30}},
        {"Label8",
         form.startShadingLabel,
         form.reflectionPanel,
         QStringLiteral("Начальное затенение"),
         {56, 65}},
        {"txtMirrorLen",
         form.reflectionLengthEdit,
         form.reflectionPanel,
         QStringLiteral("200"),
         {174, 27}},
        {"txtStartShading",
         form.startShadingEdit,
         form.reflectionPanel,
         QStringLiteral("100"),
         {173, 60}},
        {"Label10",
         form.shadowLengthLabel,
         form.shadowPanel,
         QStringLiteral("Длина тени"),
         {133, 20}},
        {"Label11",
         form.shadowAngleLabel,
         form.shadowPanel,
         QStringLiteral("Угол наклона от вертикали"),
         {48, 54}},
        {"Label14", form.shadowColorLabel, form.shadowPanel, QStringLiteral("Цвет тени"), {64, 91}},
        {"txtShadowLen", form.shadowLengthEdit, form.shadowPanel, QStringLiteral("50"), {206, 17}},
        {"txtShadRed", form.shadowRedEdit, form.shadowPanel, QStringLiteral("127"), {137, 89}},
        {"txtShadGreen", form.shadowGreenEdit, form.shadowPanel, QStringLiteral("127"), {176, 89}},
        {"txtShadBlue", form.shadowBlueEdit, form.shadowPanel, QStringLiteral("127"), {215, 89}},
        {"txtAngle", form.shadowAngleEdit, form.shadowPanel, QStringLiteral("30"), {208, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->parentWidget(), c.parent);
        EXPECT_EQ(textOf(c.widget), c.text);
        EXPECT_EQ(c.widget->pos(), c.pos);
    }
    EXPECT_TRUE(form.sizePromptLabel->text().endsWith(' '));
}

TEST_F(MainWindowTest, ControlSizesAndWidths)
{
    struct Case {
        const char* name;
        QWidget* widget;
        QSize size;
    };
    const Case cases[] = {
        {"btnOpen", form.openButton, {122, 22}},
        {"InnerText", form.captionEdit, {134, 21}},
        {"txtWide", form.coverWidthEdit, {67, 21}},
        {"txtHigh", form.coverHeightEdit, {67, 21}},
        {"txtTopRed", form.topRedEdit, {30, 21}},
        {"txtTransBlue", form.transparentBlueEdit, {30, 21}},
        {"txtMirrorLen", form.reflectionLengthEdit, {67, 21}},
        {"txtStartShading", form.startShadingEdit, {67, 21}},
        {"txtShadowLen", form.shadowLengthEdit, {43, 21}},
        {"txtShadRed", form.shadowRedEdit, {33, 21}},
        {"txtShadBlue", form.shadowBlueEdit, {33, 21}},
        {"txtAngle", form.shadowAngleEdit, {41, 21}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->size(), c.size);
    }
    for (BevelPanel* panel : {form.picturePanel, form.sizePanel, form.colorsPanel,
                              form.reflectionPanel, form.shadowPanel}) {
        EXPECT_EQ(panel->width(), 300);
        EXPECT_EQ(panel->palette().color(QPalette::Window), QColor(Qt::black));
        EXPECT_EQ(panel->innerBevel(), Bevel::Lowered);
        EXPECT_EQ(panel->outerBevel(), panel == form.shadowPanel ? Bevel::Raised : Bevel::None);
    }
}

TEST_F(MainWindowTest, EditTintsAndTextColour)
{
    const QColor ordinary = QLineEdit().palette().color(QPalette::Base);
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
        const QPalette p = form.field(field)->palette();
        EXPECT_EQ(p.color(QPalette::Base), tint);
        EXPECT_EQ(p.color(QPalette::Text), QColor(Qt::black));
    }
    // Labels are white on the black window and panels.
    EXPECT_EQ(form.captionLabel->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form.pageNameLabel->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(form.palette().color(QPalette::Window), QColor(Qt::black));
}

TEST_F(MainWindowTest, TabOrderRunsThroughButtonsThenPanelsInPageOrder)
{
    // Each colour label comes before its fields: its dialog opens from the keyboard.
    const QList<QWidget*> expected = {
        form.nextButton,          form.backButton,
        form.exitButton,          form.openButton,
        form.captionEdit,         form.coverWidthEdit,
        form.coverHeightEdit,     form.topColorLabel,
        form.topRedEdit,          form.topGreenEdit,
        form.topBlueEdit,         form.bottomColorLabel,
        form.bottomRedEdit,       form.bottomGreenEdit,
        form.bottomBlueEdit,      form.transparentColorLabel,
        form.transparentRedEdit,  form.transparentGreenEdit,
        form.transparentBlueEdit, form.reflectionLengthEdit,
        form.startShadingEdit,    form.shadowLengthEdit,
        form.shadowColorLabel,    form.shadowRedEdit,
        form.shadowGreenEdit,     form.shadowBlueEdit,
        form.shadowAngleEdit,
    };
    QList<QWidget*> chain;
    QWidget* w = form.nextButton;
    do {
        if (w->focusPolicy() & Qt::TabFocus)
            chain << w;
        w = w->nextInFocusChain();
    } while (w != form.nextButton);
    EXPECT_EQ(chain, expected);
}

TEST_F(MainWindowTest, EnterAndSpacePressTheFocusedButtonOrColourLabel)
{
    form.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(int(key));
        QSignalSpy exitClicks(form.exitButton, &QPushButton::clicked);
        form.exitButton->setFocus();
        QTest::keyClick(form.exitButton, key);
        // A button clicked by Space goes down on the press and up on the release.
        EXPECT_EQ(exitClicks.size(), 1);

        QSignalSpy labelClicks(form.shadowColorLabel, &ClickableLabel::clicked);
        QTest::keyClick(form.shadowColorLabel, key);
        EXPECT_EQ(labelClicks.size(), 1);
    }
    // Other keys do nothing.
    QSignalSpy labelClicks(form.topColorLabel, &ClickableLabel::clicked);
    QTest::keyClick(form.topColorLabel, Qt::Key_A);
    EXPECT_EQ(labelClicks.size(), 0);
}

TEST_F(MainWindowTest, ScreenReadersNameEveryFieldAndSeeColourLabelsAsButtons)
{
    const std::pair<QLineEdit*, const char*> names[] = {
        {form.captionEdit, "Текст для подписи картинки"},
        {form.coverWidthEdit, "Ширина"},
        {form.topRedEdit, "Цвет фона сверху, красный"},
        {form.bottomGreenEdit, "Цвет фона снизу, зелёный"},
        {form.transparentBlueEdit, "Прозрачный цвет, синий"},
        {form.reflectionLengthEdit, "Длина затенения"},
        {form.startShadingEdit, "Начальное затенение"},
        {form.shadowAngleEdit, "Угол наклона от вертикали"},
        {form.shadowRedEdit, "Цвет тени, красный"},
    };
    for (const auto& [edit, name] : names)
        EXPECT_EQ(edit->accessibleName(), QString::fromUtf8(name)) << name;
    for (int i = 0; i < FieldCount; ++i)
        EXPECT_FALSE(form.field(Field(i))->accessibleName().isEmpty()) << i;

    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(form.shadowColorLabel);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->role(), QAccessible::Button);
    EXPECT_EQ(label->text(QAccessible::Name), QStringLiteral("Цвет тени"));
    QAccessibleActionInterface* actions = label->actionInterface();
    ASSERT_NE(actions, nullptr);
    QSignalSpy clicks(form.shadowColorLabel, &ClickableLabel::clicked);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks.size(), 1);
}

// The number of pixels of the focus ring's colour in a widget's picture.
int ringPixels(QWidget* widget)
{
    const QImage shot = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            count += QColor(shot.pixel(x, y)) == FocusRingColor;
    return count;
}

TEST_F(MainWindowTest, TheFocusedControlCarriesABrightRing)
{
    form.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    form.colorsPanel->show();
    for (QWidget* control : std::initializer_list<QWidget*>{form.exitButton, form.captionEdit,
                                                            form.topColorLabel, form.topRedEdit}) {
        SCOPED_TRACE(control->objectName().toStdString());
        control->parentWidget()->show();
        (control == form.exitButton ? static_cast<QWidget*>(form.captionEdit) : form.exitButton)
            ->setFocus();
        ASSERT_FALSE(control->hasFocus());
        const int unfocused = ringPixels(control);
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        // Two pixels wide all round (a colour label is filled with it).
        const int perimeter = 2 * (control->width() + control->height()) - 4;
        EXPECT_EQ(unfocused, 0);
        EXPECT_GE(ringPixels(control), 2 * perimeter - 8);
    }
}

TEST_F(MainWindowTest, HintsAreToolTips)
{
    EXPECT_EQ(form.previewView->toolTip(),
              QStringLiteral("Нажмите и удерживайте кнопку мыши, чтобы переместить картинку"));
    for (QLabel* label :
         {static_cast<QLabel*>(form.topColorLabel), static_cast<QLabel*>(form.bottomColorLabel),
          static_cast<QLabel*>(form.transparentColorLabel),
          static_cast<QLabel*>(form.shadowColorLabel)})
        EXPECT_EQ(label->toolTip(), QStringLiteral("Для изменения цвета, щелкните сюда"));
    EXPECT_EQ(form.captionLabel->toolTip(), QString());
}

TEST_F(MainWindowTest, BackdropIsTheLiftedGradientOneColourPerRow)
{
    const Surface& bg = form.backdropView->bitmap();
    ASSERT_EQ(bg.width(), 640);
    ASSERT_EQ(bg.height(), 480);
    EXPECT_EQ(pixelAt(bg, 0, 0), QColor(0, 64, 0));
    EXPECT_EQ(pixelAt(bg, 0, 240), QColor(46, 106, 78));
    EXPECT_EQ(pixelAt(bg, 0, 479), QColor(75, 110, 128));

    Gradient reference;
    reference.set(BackdropTopColor, BackdropBottomColor, 480);
    for (int y = 0; y < 480; ++y) {
        const ColorRef c = packRgb(reference.colorAt(y));
        const QColor expected(redOf(c), greenOf(c), blueOf(c));
        for (int x = 0; x < 640; ++x) {
            if (pixelAt(bg, x, y) != expected) {
                ADD_FAILURE() << "row " << y << " column " << x;
                return;
            }
        }
    }
    // The window set the shared gradient for its backdrop.
    EXPECT_EQ(gradient.start(), BackdropTopColor);
    EXPECT_EQ(gradient.length(), 480);
}

TEST_F(MainWindowTest, BackdropShowsBehindTheLabelsAndStaysWhenFieldsChange)
{
    form.topRedEdit->setText(QStringLiteral("255"));
    form.bottomBlueEdit->setText(QStringLiteral("0"));
    const QImage shot = form.grab().toImage();
    // Left of the picture area and above the version label: the backdrop.
    EXPECT_EQ(shot.pixelColor(10, 240), QColor(46, 106, 78));
    EXPECT_EQ(shot.pixelColor(639, 0), QColor(0, 64, 0));
    // Inside the fitted welcome picture something else shows.
    const QRect picture = form.welcomeView->fittedRect().translated(form.welcomeView->pos());
    EXPECT_NE(shot.pixelColor(picture.center()), QColor(46, 106, 78));
    // Above and below the fitted picture welcomeView is transparent.
    EXPECT_EQ(shot.pixelColor(picture.center().x(), picture.top() - 1),
              pixelAt(form.backdropView->bitmap(), 0, picture.top() - 1));
}

TEST_F(MainWindowTest, ColourLabelsShowThePointingHandAndNoOtherLabelDoes)
{
    for (QLabel* label :
         {static_cast<QLabel*>(form.topColorLabel), static_cast<QLabel*>(form.bottomColorLabel),
          static_cast<QLabel*>(form.transparentColorLabel),
          static_cast<QLabel*>(form.shadowColorLabel)}) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_TRUE(label->testAttribute(Qt::WA_SetCursor));
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    }
    for (QLabel* label :
         {static_cast<QLabel*>(form.captionLabel), static_cast<QLabel*>(form.titleLabel),
          static_cast<QLabel*>(form.pageNameLabel)}) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_FALSE(label->testAttribute(Qt::WA_SetCursor));
    }
}

TEST_F(MainWindowTest, CaptionsAreDrawnWithAtLeast1Point4TimesTheInkOfTheRegularFace)
{
    // A label's text drawn on black: the sum of the grey levels.
    const auto inkOf = [](QLabel& label) {
        QImage image(label.size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int64_t ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += qGray(image.pixel(x, y));
        return ink;
    };
    for (AutoSizeLabel* caption : {form.pageNameLabel, form.titleLabel}) {
        SCOPED_TRACE(caption->text().toStdString());
        // A twin in the window's white, regular.
        AutoSizeLabel regular(caption->text(), &form);
        QFont font = caption->font();
        font.setBold(false);
        regular.setFont(font);
        const int pixels = caption->font().pixelSize();
        const double ratio = double(inkOf(*caption)) / double(inkOf(regular));
        std::printf("[ ink      ] %d px window caption: bold / regular %.2f\n", pixels, ratio);
        EXPECT_GE(ratio, 1.4) << pixels << " px";
    }
}

TEST_F(MainWindowTest, CaptionResizesToANewText)
{
    const int before = form.titleLabel->width();
    form.titleLabel->setText(QStringLiteral("Мастер создания обложек: picture.jpg"));
    EXPECT_GT(form.titleLabel->width(), before);
    EXPECT_EQ(form.titleLabel->size(), form.titleLabel->sizeHint());
    EXPECT_EQ(form.titleLabel->pos(), QPoint(0, 0));
    // Markup is not interpreted.
    form.titleLabel->setText(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(form.titleLabel->textFormat(), Qt::PlainText);
}

TEST_F(MainWindowTest, ColourLabelsReportALeftClick)
{
    form.colorsPanel->show();
    QSignalSpy clicks(form.topColorLabel, &ClickableLabel::clicked);
    QTest::mouseClick(form.topColorLabel, Qt::RightButton);
    EXPECT_EQ(clicks.size(), 0);
    QTest::mouseClick(form.topColorLabel, Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 1);
}

TEST_F(MainWindowTest, BoundHandlersShowFailuresAndGetThePreviewPosition)
{
    form.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.welcomeView->hide();
    form.previewView->show();
    QPoint got;
    form.bindHandler(form.previewView, &PreviewView::mousePressed,
                     [&](int x, int y, Qt::MouseButton) {
                         got = QPoint(x, y);
                         throw Failure(msg::notAnInteger(QStringLiteral("abc")));
                     });
    QTest::mousePress(form.previewView, Qt::LeftButton, {}, QPoint(140, 105));
    QTest::mouseRelease(form.previewView, Qt::LeftButton, {}, QPoint(140, 105));
    EXPECT_EQ(got, QPoint(140, 105));
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("'abc' is not a valid integer value.")});
}

// Runs the event loop with `script` queued; returns the loop's exit code, or
// -1 when the loop was still running after a generous guard.
int runEventLoop(const std::function<void()>& script)
{
    QTimer::singleShot(0, script);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QApplication::exit(-1); });
    guard.start(30000);
    return QApplication::exec();
}

TEST_F(MainWindowTest, ExitAndTheCloseBoxEndTheEventLoopWithCodeZero)
{
    struct Case {
        const char* name;
        std::function<void(MainWindow&)> close;
    };
    const Case cases[] = {
        {"Выход", [](MainWindow& f) { QTest::mouseClick(f.exitButton, Qt::LeftButton); }},
        {"close box", [](MainWindow& f) { f.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quill::test::ScriptedDialogs localDialogs;
        Gradient localGradient;
        MainWindow window(localDialogs, localGradient);
        window.showCentred();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(runEventLoop([&] { c.close(window); }), 0);
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(localDialogs.errors().isEmpty());
    }
}

// Tests and UI automation find the components by the names they have always had.
TEST_F(MainWindowTest, ComponentsAreFoundByTheirNames)
{
    const std::pair<const char*, QWidget*> named[] = {
        {"BG", form.backdropView},
        {"Preview", form.previewView},
        {"CurCaption", form.pageNameLabel},
        {"Image1", form.welcomeView},
        {"Caption", form.titleLabel},
        {"Label1", form.versionLabel},
        {"btnForv", form.nextButton},
        {"btnPrev", form.backButton},
        {"btnExit", form.exitButton},
        {"LoadImg", form.picturePanel},
        {"btnOpen", form.openButton},
        {"Label2", form.captionLabel},
        {"InnerText", form.captionEdit},
        {"SetSize", form.sizePanel},
        {"Label3", form.sizePromptLabel},
        {"Label4", form.widthLabel},
        {"Label5", form.heightLabel},
        {"txtWide", form.coverWidthEdit},
        {"txtHigh", form.coverHeightEdit},
        {"Colors", form.colorsPanel},
        {"Label20", form.topColorLabel},
        {"Label13", form.bottomColorLabel},
        {"Label15", form.transparentColorLabel},
        {"txtTopRed", form.topRedEdit},
        {"txtBottomBlue", form.bottomBlueEdit},
        {"txtTransGreen", form.transparentGreenEdit},
        {"Mirrors", form.reflectionPanel},
        {"Label7", form.reflectionLengthLabel},
        {"Label8", form.startShadingLabel},
        {"txtMirrorLen", form.reflectionLengthEdit},
        {"txtStartShading", form.startShadingEdit},
        {"Shadows", form.shadowPanel},
        {"Label10", form.shadowLengthLabel},
        {"Label11", form.shadowAngleLabel},
        {"Label14", form.shadowColorLabel},
        {"txtShadowLen", form.shadowLengthEdit},
        {"txtAngle", form.shadowAngleEdit},
        {"txtShadRed", form.shadowRedEdit},
    };
    for (const auto& [name, widget] : named) {
        SCOPED_TRACE(name);
        const QList<QWidget*> found = form.findChildren<QWidget*>(QLatin1String(name));
        EXPECT_EQ(found, QList<QWidget*>{widget});
    }
}

TEST_F(MainWindowTest, EventLoopGoesOnAfterAFailure)
{
    form.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.bindHandler(form.openButton, &QPushButton::clicked,
                     [] { throw Failure(msg::bitmapNotValid()); });
    const int code = runEventLoop([&] {
        form.openButton->click();
        form.exitButton->click();
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("Bitmap image is not valid.")});
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace quill
