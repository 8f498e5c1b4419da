// A field that does not convert stops its pass: the settings read before it
// keep their new values, it and those after it keep their old ones, and the
// cover keeps its pixels.

#include "ComposerTestSupport.h"
#include "Failure.h"

#include <gtest/gtest.h>

using namespace quill;
using namespace quilltest;

namespace {

struct Case {
    const char* name;
    Field badField;
    void (Composer::*pass)();
    // The settings after the failure, given the new texts below.
    std::function<void(const CoverSettings&)> check;
};

// New, valid texts for every field a pass reads; one of them is then spoiled.
void setNewTexts(Rig& rig)
{
    const std::pair<Field, const char*> texts[] = {
        {Field::txtTopRed, "11"},     {Field::txtTopGreen, "12"},    {Field::txtTopBlue, "13"},
        {Field::txtBottomRed, "21"},  {Field::txtBottomGreen, "22"}, {Field::txtBottomBlue, "23"},
        {Field::txtTransRed, "31"},   {Field::txtTransGreen, "32"},  {Field::txtTransBlue, "33"},
        {Field::txtMirrorLen, "150"}, {Field::txtStartShading, "7"}, {Field::txtShadowLen, "40"},
        {Field::txtAngle, "-20"},     {Field::txtShadRed, "41"},     {Field::txtShadGreen, "42"},
        {Field::txtShadBlue, "43"},
    };
    for (const auto& [field, text] : texts)
        rig.set(field, QString::fromLatin1(text));
}

const Case cases[] = {
    {"top blue", Field::txtTopBlue, &Composer::BackgroundPass,
     [](const CoverSettings& s) {
         EXPECT_EQ(s.TopColor, (tRGB{11, 12, 0}));
         EXPECT_EQ(s.BottomColor, (tRGB{0, 0, 0}));
         EXPECT_EQ(s.TransparentColor, ColorValue::of(255, 0, 255));
     }},
    {"bottom red", Field::txtBottomRed, &Composer::BackgroundPass,
     [](const CoverSettings& s) {
         EXPECT_EQ(s.TopColor, (tRGB{11, 12, 13}));
         EXPECT_EQ(s.BottomColor, (tRGB{0, 0, 0}));
     }},
    {"transparent green", Field::txtTransGreen, &Composer::BackgroundPass,
     [](const CoverSettings& s) {
         EXPECT_EQ(s.TopColor, (tRGB{11, 12, 13}));
         EXPECT_EQ(s.BottomColor, (tRGB{21, 22, 23}));
         EXPECT_EQ(s.TransparentColor, ColorValue::of(31, 0, 255));
     }},
    {"shadow angle", Field::txtAngle, &Composer::ShadowPass,
     [](const CoverSettings& s) {
         EXPECT_EQ(s.ShadowLength, 40);
         EXPECT_EQ(s.ShadowAngle, 30);
         EXPECT_EQ(s.ShadowColor, ColorValue::of(127, 127, 127));
     }},
    {"shadow green", Field::txtShadGreen, &Composer::ShadowPass,
     [](const CoverSettings& s) {
         EXPECT_EQ(s.ShadowLength, 40);
         EXPECT_EQ(s.ShadowAngle, -20);
         EXPECT_EQ(s.ShadowColor, ColorValue::of(41, 127, 127));
     }},
    {"start shading", Field::txtStartShading, &Composer::MirrorPass,
     [](const CoverSettings& s) {
         EXPECT_EQ(s.MirrorLength, 150);
         EXPECT_EQ(s.StartShading, 100);
     }},
    {"mirror length", Field::txtMirrorLen, &Composer::MirrorPass,
     [](const CoverSettings& s) {
         EXPECT_EQ(s.MirrorLength, 200);
         EXPECT_EQ(s.StartShading, 100);
     }},
};

} // namespace

TEST(FailurePaths, ABadFieldStopsThePassWhereItIsRead)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.set(Field::InnerText, QStringLiteral("Caption"));
        rig.openPicture(patternedPicture(400, 300, makeColorRef(255, 0, 255)));
        rig.placePicture();
        rig.composer.BackgroundPass();
        const Pixels before = pixelsOf(rig.composer.Cover);
        const tRGB gradientStart = rig.composer.gradient().start();

        setNewTexts(rig);
        rig.set(c.badField, QStringLiteral("12a"));
        try {
            (rig.composer.*c.pass)();
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.message(), QStringLiteral("'12a' is not a valid integer value"));
        }
        c.check(rig.composer.Settings);
        EXPECT_EQ(firstDifference(pixelsOf(rig.composer.Cover), before), QString());
        // The gradient takes the new colours only once both have been read.
        const bool gradientSet = c.badField == Field::txtTransGreen;
        EXPECT_EQ(rig.composer.gradient().start(),
                  (gradientSet ? tRGB{11, 12, 13} : gradientStart));
    }
}

TEST(FailurePaths, TheWholeTextOfTheFieldIsInTheMessage)
{
    Rig rig;
    rig.openPicture(patternedPicture(40, 30, 0));
    rig.placePicture();
    rig.set(Field::txtShadowLen, QStringLiteral(" 50 "));
    try {
        rig.composer.ShadowPass();
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), QStringLiteral("' 50 ' is not a valid integer value"));
    }
}
