/*
 * Exercises the labels that open a colour dialog for the cover's top, bottom, transparent and
 * shadow colours. A test types text into the red, green and blue fields, gives the scripted dialog
 * its answer, clicks a label, and then compares the colour the dialog started from, the field
 * texts and the composer's settings. The answer has to be in place before the click, because the
 * click runs the whole pick. Text that is no number must stop the pick before the dialog opens,
 * and a finished pick must leave cover and preview alone until the next composition.
 */
#include "WizardTestSupport.h"

#include <optional>

namespace quill::test {
namespace {

class ColorPickersTest : public WizardFixture {
protected:
    ColorPickersTest()
    {
        // Clicks reach labels on shown panels only.
        part<BevelPanel>(window, "Colors")->show();
        part<BevelPanel>(window, "Shadows")->show();
    }
    // A reference into the running composer, so a test can preset a colour as well as read what a
    // click has written.
    CoverSettings& settings() { return run.composer().settings; }
};

struct LabelCase {
    const char* name;
    const char* label; // the objectName of the label clicked
    Field red, green, blue;
    // Texts in the order red, green, blue, typed before the click.
    const char* typed[3];
    std::optional<ColorRef> answer; // nothing: cancel
    // Built from the low byte of each typed number: 300 starts the dialog at 300 - 256 = 44, 256
    // at 0 and -1 at 255.
    ColorRef dialogStart;
    // Field texts after the click. A cancel leaves them exactly as typed, even " 7" or "$10"; an
    // OK replaces them with the answer's channels in decimal.
    const char* shown[3];
    // The setting as the case leaves it.
    std::function<void(const CoverSettings&)> check;
};

TEST_F(ColorPickersTest, EachLabelStartsTheDialogAtItsColorAndWritesOkBack)
{
    const ColorFields top = TopColorFields;
    const ColorFields bottom = BottomColorFields;
    const ColorFields trans = TransparentColorFields;
    const ColorFields shadow = ShadowColorFields;
    // A cancel still writes the typed numbers to the setting. The top and bottom settings keep
    // them whole, such as 300 or -1, while the transparent and shadow settings keep the low byte,
    // so 256 becomes 0 and -1 becomes 255.
    const LabelCase cases[] = {
        {"top colour, OK without a change",
         "Label20",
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
         "Label20",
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
         "Label20",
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
         "Label13",
         bottom.red,
         bottom.green,
         bottom.blue,
         {" 7", "$10", "-1"},
         std::nullopt,
         makeColorRef(7, 16, 255),
         {" 7", "$10", "-1"},
         [](const CoverSettings& s) {
             // A leading blank is accepted and "$" marks hexadecimal, so "$10" is 16. The -1 stays
             // -1 here although the dialog started at 255 for it.
             EXPECT_EQ(s.bottomColor, (Rgb{7, 16, -1}));
         }},
        {"bottom colour, OK",
         "Label13",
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
         "Label15",
         trans.red,
         trans.green,
         trans.blue,
         {"256", "0", "0"},
         std::nullopt,
         makeColorRef(0, 0, 0),
         {"256", "0", "0"},
         [](const CoverSettings& s) { EXPECT_EQ(s.transparentColor, ColorValue::of(0, 0, 0)); }},
        {"transparent colour, OK",
         "Label15",
         trans.red,
         trans.green,
         trans.blue,
         {"255", "0", "255"},
         makeColorRef(1, 2, 3),
         makeColorRef(255, 0, 255),
         {"1", "2", "3"},
         [](const CoverSettings& s) { EXPECT_EQ(s.transparentColor, ColorValue::of(1, 2, 3)); }},
        {"shadow as it starts, OK on pure blue",
         "Label14",
         shadow.red,
         shadow.green,
         shadow.blue,
         {"127", "127", "127"},
         makeColorRef(0, 0, 255),
         makeColorRef(127, 127, 127),
         {"0", "0", "255"},
         [](const CoverSettings& s) {
             // Compared after conversion to a colour reference, so this pins the resulting colour
             // and not the form in which the setting holds it.
             EXPECT_EQ(s.shadowColor.asColorRef(), makeColorRef(0, 0, 255));
         }},
        {"shadow red -1, cancel",
         "Label14",
         shadow.red,
         shadow.green,
         shadow.blue,
         {"-1", "127", "127"},
         std::nullopt,
         makeColorRef(255, 127, 127),
         {"-1", "127", "127"},
         [](const CoverSettings& s) { EXPECT_EQ(s.shadowColor, ColorValue::of(255, 127, 127)); }},
    };
    // The cases run on one window and inherit its state, so each types all three channels of its
    // colour anew.
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        type(c.red, QString::fromUtf8(c.typed[0]));
        type(c.green, QString::fromUtf8(c.typed[1]));
        type(c.blue, QString::fromUtf8(c.typed[2]));
        dialogs.answerColor(c.answer);
        // The record of starting colours grows over the cases, so one opening shows as a growth by
        // one.
        const size_t calls = dialogs.initialColors().size();
        QTest::mouseClick(part<ClickableLabel>(window, c.label), Qt::LeftButton);
        ASSERT_EQ(dialogs.initialColors().size(), calls + 1);
        EXPECT_EQ(dialogs.initialColors().back(), c.dialogStart);
        EXPECT_EQ(window.fieldText(c.red), QString::fromUtf8(c.shown[0]));
        EXPECT_EQ(window.fieldText(c.green), QString::fromUtf8(c.shown[1]));
        EXPECT_EQ(window.fieldText(c.blue), QString::fromUtf8(c.shown[2]));
        c.check(settings());
    }
    // Out-of-range, signed and hexadecimal entries count as numbers: none of the cases may report
    // an error.
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST_F(ColorPickersTest, AFieldThatIsNoNumberFailsBeforeTheDialog)
{
    // The preset differs from the typed values in each channel, so the result tells which channels
    // were written.
    settings().topColor = Rgb{1, 2, 3};
    type(Field::TopRed, QStringLiteral("9"));
    type(Field::TopGreen, QStringLiteral("g"));
    QTest::mouseClick(part<ClickableLabel>(window, "Label20"), Qt::LeftButton);
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("'g' is not a valid integer value.")});
    EXPECT_TRUE(dialogs.initialColors().empty());
    // The red channel read before the failing field keeps its new value.
    EXPECT_EQ(settings().topColor, (Rgb{9, 2, 3}));

    // The shadow channels are also written one by one, reduced to a byte: 300 becomes 44 and 1
    // stays 1, then the empty blue field fails and the old 7 remains.
    settings().shadowColor = ColorValue::of(5, 6, 7);
    type(Field::ShadowRed, QStringLiteral("300"));
    type(Field::ShadowGreen, QStringLiteral("1"));
    type(Field::ShadowBlue, QStringLiteral(""));
    QTest::mouseClick(part<ClickableLabel>(window, "Label14"), Qt::LeftButton);
    // Errors add up within a test, so the second one joins the message about 'g'.
    EXPECT_EQ(dialogs.errors().size(), 2);
    EXPECT_EQ(dialogs.errors().back(), QStringLiteral("'' is not a valid integer value."));
    EXPECT_TRUE(dialogs.initialColors().empty());
    EXPECT_EQ(settings().shadowColor, ColorValue::of(44, 1, 7));
}

TEST_F(ColorPickersTest, PickingNeitherRecomposesNorRedraws)
{
    openDefaultPicture();
    forwardTo(Page::Colors);
    const Surface before = cover();
    const QImage preview = previewView()->image();
    dialogs.answerColor(makeColorRef(200, 10, 10));
    QTest::mouseClick(part<ClickableLabel>(window, "Label20"), Qt::LeftButton);
    // Proves that the pick took place; without it the unchanged pictures below would say nothing.
    EXPECT_EQ(part<QLineEdit>(window, "txtTopRed")->text(), QStringLiteral("200"));
    EXPECT_TRUE(samePixels(cover(), before));
    EXPECT_EQ(previewView()->image(), preview);
    // The next composition takes the picked colour from the fields.
    forward();
    EXPECT_TRUE(samePixels(cover(), expectedCover({Step::Background})));
    EXPECT_EQ(settings().topColor, (Rgb{200, 10, 10}));
}

} // namespace
} // namespace quill::test
