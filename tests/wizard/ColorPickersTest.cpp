#include "WizardTestSupport.h"

#include <optional>

namespace quill::test {
namespace {

class ColorPickersTest : public WizardFixture {
protected:
    ColorPickersTest()
    {
        // Clicks reach labels on shown panels only.
        form.Colors->show();
        form.Shadows->show();
    }
    CoverSettings& settings() { return run.composer().Settings; }
};

struct LabelCase {
    const char* name;
    ClickableLabel* TMainForm::*label;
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
    const Field top[] = {Field::txtTopRed, Field::txtTopGreen, Field::txtTopBlue};
    const Field bottom[] = {Field::txtBottomRed, Field::txtBottomGreen, Field::txtBottomBlue};
    const Field trans[] = {Field::txtTransRed, Field::txtTransGreen, Field::txtTransBlue};
    const Field shadow[] = {Field::txtShadRed, Field::txtShadGreen, Field::txtShadBlue};
    const LabelCase cases[] = {
        {"top colour, OK without a change",
         &TMainForm::Label20,
         top[0],
         top[1],
         top[2],
         {"0", "64", "0"},
         makeColorRef(0, 64, 0),
         makeColorRef(0, 64, 0),
         {"0", "64", "0"},
         [](const CoverSettings& s) {
             EXPECT_EQ(s.TopColor, (tRGB{0, 64, 0}));
         }},
        {"top red 300, cancel",
         &TMainForm::Label20,
         top[0],
         top[1],
         top[2],
         {"300", "0", "0"},
         std::nullopt,
         makeColorRef(44, 0, 0),
         {"300", "0", "0"},
         [](const CoverSettings& s) {
             EXPECT_EQ(s.TopColor, (tRGB{300, 0, 0}));
         }},
        {"top red 300, OK on pure red",
         &TMainForm::Label20,
         top[0],
         top[1],
         top[2],
         {"300", "0", "0"},
         makeColorRef(255, 0, 0),
         makeColorRef(44, 0, 0),
         {"255", "0", "0"},
         [](const CoverSettings& s) {
             EXPECT_EQ(s.TopColor, (tRGB{255, 0, 0}));
         }},
        {"bottom colour in any notation, cancel",
         &TMainForm::Label13,
         bottom[0],
         bottom[1],
         bottom[2],
         {" 7", "$10", "-1"},
         std::nullopt,
         makeColorRef(7, 16, 255),
         {" 7", "$10", "-1"},
         [](const CoverSettings& s) {
             EXPECT_EQ(s.BottomColor, (tRGB{7, 16, -1}));
         }},
        {"bottom colour, OK",
         &TMainForm::Label13,
         bottom[0],
         bottom[1],
         bottom[2],
         {"0", "0", "0"},
         makeColorRef(75, 110, 128),
         makeColorRef(0, 0, 0),
         {"75", "110", "128"},
         [](const CoverSettings& s) {
             EXPECT_EQ(s.BottomColor, (tRGB{75, 110, 128}));
         }},
        {"transparent red 256, cancel",
         &TMainForm::Label15,
         trans[0],
         trans[1],
         trans[2],
         {"256", "0", "0"},
         std::nullopt,
         makeColorRef(0, 0, 0),
         {"256", "0", "0"},
         [](const CoverSettings& s) { EXPECT_EQ(s.TransparentColor, ColorValue::of(0, 0, 0)); }},
        {"transparent colour, OK",
         &TMainForm::Label15,
         trans[0],
         trans[1],
         trans[2],
         {"255", "0", "255"},
         makeColorRef(1, 2, 3),
         makeColorRef(255, 0, 255),
         {"1", "2", "3"},
         [](const CoverSettings& s) { EXPECT_EQ(s.TransparentColor, ColorValue::of(1, 2, 3)); }},
        {"shadow as it starts, OK on pure blue",
         &TMainForm::Label14,
         shadow[0],
         shadow[1],
         shadow[2],
         {"127", "127", "127"},
         makeColorRef(0, 0, 255),
         makeColorRef(127, 127, 127),
         {"0", "0", "255"},
         [](const CoverSettings& s) {
             EXPECT_EQ(s.ShadowColor.asColorRef(), makeColorRef(0, 0, 255));
         }},
        {"shadow red -1, cancel",
         &TMainForm::Label14,
         shadow[0],
         shadow[1],
         shadow[2],
         {"-1", "127", "127"},
         std::nullopt,
         makeColorRef(255, 127, 127),
         {"-1", "127", "127"},
         [](const CoverSettings& s) { EXPECT_EQ(s.ShadowColor, ColorValue::of(255, 127, 127)); }},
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
    settings().TopColor = tRGB{1, 2, 3};
    type(Field::txtTopRed, QStringLiteral("9"));
    type(Field::txtTopGreen, QStringLiteral("g"));
    QTest::mouseClick(form.Label20, Qt::LeftButton);
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("'g' is not a valid integer value.")});
    EXPECT_TRUE(dialogs.initialColors().empty());
    // The red channel read before the failing field keeps its new value.
    EXPECT_EQ(settings().TopColor, (tRGB{9, 2, 3}));

    settings().ShadowColor = ColorValue::of(5, 6, 7);
    type(Field::txtShadRed, QStringLiteral("300"));
    type(Field::txtShadGreen, QStringLiteral("1"));
    type(Field::txtShadBlue, QStringLiteral(""));
    QTest::mouseClick(form.Label14, Qt::LeftButton);
    EXPECT_EQ(dialogs.errors().size(), 2);
    EXPECT_EQ(dialogs.errors().back(), QStringLiteral("'' is not a valid integer value."));
    EXPECT_TRUE(dialogs.initialColors().empty());
    EXPECT_EQ(settings().ShadowColor, ColorValue::of(44, 1, 7));
}

TEST_F(ColorPickersTest, PickingNeitherRecomposesNorRedraws)
{
    openDefaultPicture();
    forwardTo(2);
    const Surface before = cover();
    const QImage preview = form.Preview->image();
    dialogs.answerColor(makeColorRef(200, 10, 10));
    QTest::mouseClick(form.Label20, Qt::LeftButton);
    EXPECT_EQ(form.txtTopRed->text(), QStringLiteral("200"));
    EXPECT_TRUE(sameCover(cover(), before));
    EXPECT_EQ(form.Preview->image(), preview);
    // The next composition takes the picked colour from the fields.
    forward();
    EXPECT_TRUE(sameCover(cover(), expectedCover({Step::Background})));
    EXPECT_EQ(settings().TopColor, (tRGB{200, 10, 10}));
}

} // namespace
} // namespace quill::test
