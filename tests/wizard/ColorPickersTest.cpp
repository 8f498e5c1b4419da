#include "WizardTestSupport.h"

#include <optional>

namespace quill::test {
namespace {

class ColorPickersTest : public WizardFixture {
protected:
    ColorPickersTest()
    {
        // Clicks reach labels on shown panels only.
        form.colorsPanel->show();
        form.shadowPanel->show();
    }
    CoverSettings& settings() { return run.composer().settings; }
};

struct LabelCase {
    const char* name;
    ClickableLabel* MainWindow::*label;
    Field red, green, blue;
    const char* typed[3];
    std::optional<ColorRef> answer; // nothing: cancel
    ColorRef dialogStart;
    const char* shown[3];
    // The setting as the case leaves it.
    std::function<void(const CoverSettings&)> check;
};

TEST_F(ColorPickersTest, EachLabelStartsTheDialogAtItsColourAndWritesOkBack)
{
    const ColorFields top = TopColorFields;
    const ColorFields bottom = BottomColorFields;
    const ColorFields trans = TransparentColorFields;
    const ColorFields shadow = ShadowColorFields;
    const LabelCase cases[] = {
        {"top colour, OK without a change",
         &MainWindow::topColorLabel,
         top.red,
         top.green,
         top.blue,
         {"0", "64", "0"},
         makeColorRef(0, 64, 0),
         makeColorRef(0, 64, 0),
         {"0", "64", "0"},
         [](const CoverSettings& s) {
             EXPECT_EQ(s.topColor, (Rgb{0, 64, 0}));
         }},
        {"top red 300, cancel",
         &MainWindow::topColorLabel,
         top.red,
         top.green,
         top.blue,
         {"300", "0", "0"},
         std::nullopt,
         makeColorRef(44, 0, 0),
         {"300", "0", "0"},
         [](const CoverSettings& s) {
             EXPECT_EQ(s.topColor, (Rgb{300, 0, 0}));
         }},
        {"top red 300, OK on pure red",
         &MainWindow::topColorLabel,
         top.red,
         top.green,
         top.blue,
         {"300", "0", "0"},
         makeColorRef(255, 0, 0),
         makeColorRef(44, 0, 0),
         {"255", "0", "0"},
         [](const CoverSettings& s) {
             EXPECT_EQ(s.topColor, (Rgb{255, 0, 0}));
         }},
        {"bottom colour in any notation, cancel",
         &MainWindow::bottomColorLabel,
         bottom.red,
         bottom.green,
         bottom.blue,
         {" 7", "$10", "-1"},
         std::nullopt,
         makeColorRef(7, 16, 255),
         {" 7", "$10", "-1"},
         [](const CoverSettings& s) {
             EXPECT_EQ(s.bottomColor, (Rgb{7, 16, -1}));
         }},
        {"bottom colour, OK",
         &MainWindow::bottomColorLabel,
         bottom.red,
         bottom.green,
         bottom.blue,
         {"0", "0", "0"},
         makeColorRef(75, 110, 128),
         makeColorRef(0, 0, 0),
         {"75", "110", "128"},
         [](const CoverSettings& s) {
             EXPECT_EQ(s.bottomColor, (Rgb{75, 110, 128}));
         }},
        {"transparent red 256, cancel",
         &MainWindow::transparentColorLabel,
         trans.red,
         trans.green,
         trans.blue,
         {"256", "0", "0"},
         std::nullopt,
         makeColorRef(0, 0, 0),
         {"256", "0", "0"},
         [](const CoverSettings& s) { EXPECT_EQ(s.transparentColor, ColorValue::of(0, 0, 0)); }},
        {"transparent colour, OK",
         &MainWindow::transparentColorLabel,
         trans.red,
         trans.green,
         trans.blue,
         {"255", "0", "255"},
         makeColorRef(1, 2, 3),
         makeColorRef(255, 0, 255),
         {"1", "2", "3"},
         [](const CoverSettings& s) { EXPECT_EQ(s.transparentColor, ColorValue::of(1, 2, 3)); }},
        {"shadow as it starts, OK on pure blue",
         &MainWindow::shadowColorLabel,
         shadow.red,
         shadow.green,
         shadow.blue,
         {"127", "127", "127"},
         makeColorRef(0, 0, 255),
         makeColorRef(127, 127, 127),
         {"0", "0", "255"},
         [](const CoverSettings& s) {
             EXPECT_EQ(s.shadowColor.asColorRef(), makeColorRef(0, 0, 255));
         }},
        {"shadow red -1, cancel",
         &MainWindow::shadowColorLabel,
         shadow.red,
         shadow.green,
         shadow.blue,
         {"-1", "127", "127"},
         std::nullopt,
         makeColorRef(255, 127, 127),
         {"-1", "127", "127"},
         [](const CoverSettings& s) { EXPECT_EQ(s.shadowColor, ColorValue::of(255, 127, 127)); }},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        type(c.red, QString::fromUtf8(c.typed[0]));
        type(c.green, QString::fromUtf8(c.typed[1]));
        type(c.blue, QString::fromUtf8(c.typed[2]));
        dialogs.answerColor(c.answer);
        const size_t calls = dialogs.initialColors().size();
        QTest::mouseClick(form.*c.label, Qt::LeftButton);
        ASSERT_EQ(dialogs.initialColors().size(), calls + 1);
        EXPECT_EQ(dialogs.initialColors().back(), c.dialogStart);
        EXPECT_EQ(form.fieldText(c.red), QString::fromUtf8(c.shown[0]));
        EXPECT_EQ(form.fieldText(c.green), QString::fromUtf8(c.shown[1]));
        EXPECT_EQ(form.fieldText(c.blue), QString::fromUtf8(c.shown[2]));
        c.check(settings());
    }
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST_F(ColorPickersTest, AFieldThatIsNoNumberFailsBeforeTheDialog)
{
    settings().topColor = Rgb{1, 2, 3};
    type(Field::TopRed, QStringLiteral("9"));
    type(Field::TopGreen, QStringLiteral("g"));
    QTest::mouseClick(form.topColorLabel, Qt::LeftButton);
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("'g' is not a valid integer value.")});
    EXPECT_TRUE(dialogs.initialColors().empty());
    // The red channel read before the failing field keeps its new value.
    EXPECT_EQ(settings().topColor, (Rgb{9, 2, 3}));

    settings().shadowColor = ColorValue::of(5, 6, 7);
    type(Field::ShadowRed, QStringLiteral("300"));
    type(Field::ShadowGreen, QStringLiteral("1"));
    type(Field::ShadowBlue, QStringLiteral(""));
    QTest::mouseClick(form.shadowColorLabel, Qt::LeftButton);
    EXPECT_EQ(dialogs.errors().size(), 2);
    EXPECT_EQ(dialogs.errors().back(), QStringLiteral("'' is not a valid integer value."));
    EXPECT_TRUE(dialogs.initialColors().empty());
    EXPECT_EQ(settings().shadowColor, ColorValue::of(44, 1, 7));
}

TEST_F(ColorPickersTest, PickingNeitherRecomposesNorRedraws)
{
    openDefaultPicture();
    forwardTo(2);
    const Surface before = cover();
    const QImage preview = form.previewView->image();
    dialogs.answerColor(makeColorRef(200, 10, 10));
    QTest::mouseClick(form.topColorLabel, Qt::LeftButton);
    EXPECT_EQ(form.topRedEdit->text(), QStringLiteral("200"));
    EXPECT_TRUE(sameCover(cover(), before));
    EXPECT_EQ(form.previewView->image(), preview);
    // The next composition takes the picked colour from the fields.
    forward();
    EXPECT_TRUE(sameCover(cover(), expectedCover({Step::Background})));
    EXPECT_EQ(settings().topColor, (Rgb{200, 10, 10}));
}

} // namespace
} // namespace quill::test
