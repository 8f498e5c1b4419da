// A field that does not convert stops its pass: the settings read before it
// keep their new values, it and those after it keep their old ones, and the
// cover keeps its pixels.

#include "ComposerTestSupport.h"
#include "Failure.h"

#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

// Each row binds a spoiled field to the pass that reads it, through a pointer to member, so one
// test body can drive three passes of Composer.
struct Case {
    const char* name;
    Field badField;
    // Reading a colour is not one step: its channels are stored as they convert, so a check may
    // expect a mix of new and old channels inside one colour.
    void (Composer::*pass)();
    // The settings after the failure, given the new texts below.
    std::function<void(const CoverSettings&)> check;
};

// New, valid texts for every field a pass reads; one of them is then spoiled.
void setNewTexts(Rig& rig)
{
    // No two texts are the same number, so a setting that took another field's text would fail its
    // check.
    const std::pair<Field, const char*> texts[] = {
        {Field::TopRed, "11"},          {Field::TopGreen, "12"},
        {Field::TopBlue, "13"},         {Field::BottomRed, "21"},
        {Field::BottomGreen, "22"},     {Field::BottomBlue, "23"},
        {Field::TransparentRed, "31"},  {Field::TransparentGreen, "32"},
        {Field::TransparentBlue, "33"}, {Field::ReflectionLength, "150"},
        {Field::StartShading, "7"},     {Field::ShadowLength, "40"},
        {Field::ShadowAngle, "-20"},    {Field::ShadowRed, "41"},
        {Field::ShadowGreen, "42"},     {Field::ShadowBlue, "43"},
    };
    for (const auto& [field, text] : texts)
        rig.set(field, QString::fromLatin1(text));
}

const Case cases[] = {
    {"top blue", Field::TopBlue, &Composer::paintBackground,
     [](const CoverSettings& s) {
         // Red and green were already stored when blue failed, so they are 11 and 12, while blue
         // is still the 0 that the first paintBackground() read.
         EXPECT_EQ(s.topColor, (Rgb{11, 12, 0}));
         EXPECT_EQ(s.bottomColor, (Rgb{0, 0, 0}));
         EXPECT_EQ(s.transparentColor, ColorValue::of(255, 0, 255));
     }},
    {"bottom red", Field::BottomRed, &Composer::paintBackground,
     [](const CoverSettings& s) {
         EXPECT_EQ(s.topColor, (Rgb{11, 12, 13}));
         EXPECT_EQ(s.bottomColor, (Rgb{0, 0, 0}));
     }},
    {"transparent green", Field::TransparentGreen, &Composer::paintBackground,
     [](const CoverSettings& s) {
         EXPECT_EQ(s.topColor, (Rgb{11, 12, 13}));
         EXPECT_EQ(s.bottomColor, (Rgb{21, 22, 23}));
         // Only red was read before the failure: 31 is new, while green 0 and blue 255 remain from
         // the old 255,0,255.
         EXPECT_EQ(s.transparentColor, ColorValue::of(31, 0, 255));
     }},
    {"shadow angle", Field::ShadowAngle, &Composer::paintShadow,
     [](const CoverSettings& s) {
         EXPECT_EQ(s.shadowLength, 40);
         // The length is read before the angle and the colour after it, so 40 is new while 30 and
         // the grey 127,127,127 are old.
         EXPECT_EQ(s.shadowAngle, 30);
         EXPECT_EQ(s.shadowColor, ColorValue::of(127, 127, 127));
     }},
    {"shadow green", Field::ShadowGreen, &Composer::paintShadow,
     [](const CoverSettings& s) {
         EXPECT_EQ(s.shadowLength, 40);
         EXPECT_EQ(s.shadowAngle, -20);
         EXPECT_EQ(s.shadowColor, ColorValue::of(41, 127, 127));
     }},
    {"start shading", Field::StartShading, &Composer::paintPictureWithReflection,
     [](const CoverSettings& s) {
         EXPECT_EQ(s.reflectionLength, 150);
         EXPECT_EQ(s.startShading, 100);
     }},
    {"mirror length", Field::ReflectionLength, &Composer::paintPictureWithReflection,
     [](const CoverSettings& s) {
         // The length is the first field this pass reads, so a failure there leaves both settings
         // old, whereas the row above already holds the new 150.
         EXPECT_EQ(s.reflectionLength, 200);
         EXPECT_EQ(s.startShading, 100);
     }},
};

} // namespace

TEST(FailurePaths, ABadFieldStopsThePassWhereItIsRead)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Rig for each row keeps the settings that one failed pass did change from
        // reaching the next row.
        Rig rig;
        rig.set(Field::Caption, QStringLiteral("Caption"));
        rig.openPicture(patternedPicture(400, 300, makeColorRef(255, 0, 255)));
        rig.placePicture();
        // This pass runs on the valid first texts, giving the cover and the gradient a known state
        // to compare with after the failure.
        rig.composer.paintBackground();
        const Pixels before = pixelsOf(rig.composer.cover);
        const Rgb gradientStart = rig.composer.gradient().start();

        setNewTexts(rig);
        // This has to follow setNewTexts(), which writes every field used here and would replace
        // the bad text with a good one.
        rig.set(c.badField, QStringLiteral("12a"));
        try {
            (rig.composer.*c.pass)();
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.message(), QStringLiteral("'12a' is not a valid integer value"));
        }
        c.check(rig.composer.settings);
        EXPECT_TRUE(samePixels(pixelsOf(rig.composer.cover), before));
        // The gradient takes the new colours only once both have been read.
        const bool gradientSet = c.badField == Field::TransparentGreen;
        // In the "bottom red" row the top colour is completely read, yet the gradient still starts
        // at its old colour. With "transparent green" both gradient colours are in, so it starts
        // at 11,12,13.
        EXPECT_EQ(rig.composer.gradient().start(), (gradientSet ? Rgb{11, 12, 13} : gradientStart));
    }
}

TEST(FailurePaths, TheWholeTextOfTheFieldIsInTheMessage)
{
    Rig rig;
    rig.openPicture(patternedPicture(40, 30, 0));
    rig.placePicture();
    // The blank after the number makes the conversion fail; a leading one alone is accepted. Both
    // must appear inside the quotes of the message.
    rig.set(Field::ShadowLength, QStringLiteral(" 50 "));
    try {
        rig.composer.paintShadow();
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), QStringLiteral("' 50 ' is not a valid integer value"));
    }
}
