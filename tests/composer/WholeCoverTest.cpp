// Text-free compositions (empty caption, no credit) compared pixel by pixel
// with the model worked out from the formulas.

#include "ComposerTestSupport.h"
#include "CoverModel.h"
#include "Failure.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

using namespace quill;
using namespace quill::test;

namespace {

struct Drag {
    int32_t left, top;
};

struct Case {
    const char* name;
    int32_t pictureWidth, pictureHeight;
    std::vector<std::pair<Field, const char*>> fields;
    // Without a drag the picture stays where placePicture puts it.
    std::optional<Drag> drag = std::nullopt;
};

// Neither end is black and each channel changes from top to bottom, so a shadow or reflection
// mixed with the wrong row's colour shows up in the pixels, which a plain black background would
// hide.
const std::vector<std::pair<Field, const char*>> liftedGradient = {
    {Field::TopRed, "10"},     {Field::TopGreen, "40"},     {Field::TopBlue, "200"},
    {Field::BottomRed, "200"}, {Field::BottomGreen, "100"}, {Field::BottomBlue, "30"},
};

// Appends without removing duplicates. Some cases rely on the order: liftedGradient sets TopRed to
// 10, and a later TopRed of 300 wins because the test sets the fields from front to back.
std::vector<std::pair<Field, const char*>> with(std::vector<std::pair<Field, const char*>> base,
                                                std::vector<std::pair<Field, const char*>> more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

const Case cases[] = {
    {"every default", 400, 300, {}},
    {"lifted gradient", 400, 300, liftedGradient},
    {"channels typed as 300 and -1",
     400,
     300,
     {{Field::TopRed, "300"},
      {Field::TopGreen, "-1"},
      {Field::BottomRed, "-1"},
      {Field::BottomBlue, "300"},
      {Field::ShadowRed, "300"},
      {Field::ShadowBlue, "-1"},
      {Field::TransparentRed, "511"},
      {Field::TransparentGreen, "256"}}},
    {"angle 0", 400, 300, with(liftedGradient, {{Field::ShadowAngle, "0"}})},
    {"angle -30", 400, 300, with(liftedGradient, {{Field::ShadowAngle, "-30"}})},
    {"angle 150", 400, 300, with(liftedGradient, {{Field::ShadowAngle, "150"}})},
    {"angle 89, long shadow", 400, 300,
     with(liftedGradient, {{Field::ShadowAngle, "89"}, {Field::ShadowLength, "400"}})},
    {"angle 90 clamps the reach", 400, 300,
     with(liftedGradient, {{Field::ShadowAngle, "90"}, {Field::ShadowLength, "120"}})},
    {"angle -270 clamps the reach", 300, 200,
     with(liftedGradient, {{Field::ShadowAngle, "-270"}, {Field::ShadowLength, "30"}})},
    {"shadow length 0", 400, 300, with(liftedGradient, {{Field::ShadowLength, "0"}})},
    {"shadow length -3", 400, 300, {{Field::ShadowLength, "-3"}}},
    {"shadow length 1", 400, 300, with(liftedGradient, {{Field::ShadowLength, "1"}})},
    {"shadow length 50 in colour", 400, 300,
     with(liftedGradient,
          {{Field::ShadowRed, "250"}, {Field::ShadowGreen, "20"}, {Field::ShadowBlue, "90"}})},
    {"start shading above mirror length", 400, 300,
     with(liftedGradient, {{Field::StartShading, "250"}})},
    {"start shading equal to mirror length", 400, 300,
     with(liftedGradient, {{Field::StartShading, "120"}, {Field::ReflectionLength, "120"}})},
    {"start shading below mirror length and below 0", 400, 300,
     with(liftedGradient, {{Field::StartShading, "-40"}, {Field::ReflectionLength, "60"}})},
    {"start shading 0, long mirror", 400, 300,
     with(liftedGradient, {{Field::StartShading, "0"}, {Field::ReflectionLength, "300"}})},
    {"negative mirror length", 400, 300,
     with(liftedGradient, {{Field::StartShading, "-90"}, {Field::ReflectionLength, "-7"}})},
    {"picture only 60 rows high", 200, 60, liftedGradient},
    {"picture larger than the cover", 1025, 769, liftedGradient},
    {"dragged off the top left", 400, 300, liftedGradient, Drag{-150, -100}},
    {"dragged off the bottom right", 400, 300, liftedGradient, Drag{650, 520}},
    {"dragged wholly off the cover", 400, 300, liftedGradient, Drag{900, 50}},
    {"dragged below the cover", 400, 300, liftedGradient, Drag{100, 640}},
    {"huge lengths", 400, 300,
     with(liftedGradient, {{Field::ShadowLength, "2000000000"},
                           {Field::ReflectionLength, "2000000000"},
                           {Field::StartShading, "-2000000000"}})},
    // The fade in 32 bits: c * g wraps on most lines.
    {"red fields of -1000000000 under the default shadow",
     400,
     300,
     {{Field::TopRed, "-1000000000"}, {Field::BottomRed, "-1000000000"}}},
    {"top red -3000, a million lines, dragged far down",
     400,
     300,
     {{Field::TopRed, "-3000"}, {Field::ShadowLength, "1000000"}},
     Drag{200, 1000000 - 300}},
    // The longest shadow faded in 32 bits and the shortest faded in 64, each
    // dragged down so that its last lines, where c * g passes 32 bits, lie on
    // the cover.
    {"longest 32-bit fade at its last lines", 400, 300,
     with(liftedGradient,
          {{Field::TopRed, "300"}, {Field::BottomGreen, "-300"}, {Field::ShadowLength, "8421504"}}),
     Drag{200, 8421504 + 1 - 300}},
    {"shortest 64-bit fade at its last lines", 400, 300,
     with(liftedGradient,
          {{Field::TopRed, "300"}, {Field::BottomGreen, "-300"}, {Field::ShadowLength, "8421505"}}),
     Drag{200, 8421505 + 1 - 300}},
    {"huge negative angle", 400, 300,
     with(liftedGradient, {{Field::ShadowAngle, "-2000000000"}, {Field::ShadowLength, "300"}})},
    // Red and blue of the key apart, on a width that leaves 3 pixels after the
    // last block of 16: the keyed pixels in column 402 are tested one by one.
    {"transparent colour 0 128 255 on a width of 403", 403, 300,
     with(liftedGradient, {{Field::TransparentRed, "0"},
                           {Field::TransparentGreen, "128"},
                           {Field::TransparentBlue, "255"}})},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case;
// without it a failing parameter would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class WholeCover : public testing::TestWithParam<Case> {};

TEST_P(WholeCover, EveryPixelFollowsTheFormulas)
{
    const Case& c = GetParam();
    Rig rig;
    for (const auto& [field, text] : c.fields)
        rig.set(field, QString::fromLatin1(text));
    // Read only after the case's fields are set, since the model takes its settings from the same
    // texts as the composer.
    const ModelSettings settings = modelSettingsFrom(rig.fields);
    // The picture is patterned with the key colour as the fields give it, so it has keyed pixels
    // under a changed key too: texts of 511 and 256 stand for 255 and 0.
    const ColorRef key =
        makeColorRef(settings.transparent[0], settings.transparent[1], settings.transparent[2]);
    const Pixels picture = patternedPicture(c.pictureWidth, c.pictureHeight, key);
    rig.openPicture(picture);
    rig.placePicture();
    ImageRecord& pic = rig.composer.picture;
    // placePicture sets a position of its own, so the drag has to come after it.
    if (c.drag)
        rig.composer.placePictureAt(c.drag->left, c.drag->top);
    // The position is taken from the composer after placement, so this checks the pixels painted
    // for a position, not how that position was chosen.
    const ModelResult expected = modelCover(settings, picture, 800, 600, pic.left, pic.top);
    ASSERT_FALSE(expected.divisionByZero);

    // Twice: a recomposition starts from a clean background every time.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        rig.recompose();
        EXPECT_TRUE(samePixels(pixelsOf(rig.composer.cover), expected.cover));
    }
    // The opened picture itself is never drawn on.
    EXPECT_TRUE(samePixels(pixelsOf(pic), picture));
}

INSTANTIATE_TEST_SUITE_P(Compositions, WholeCover, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the resulting names have to be unique: "angle 0" and "angle -30"
                             // become angle_0 and angle__30. Two case names that differ only in
                             // their punctuation characters would clash.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// A picture whose bottom lies just above the 32-bit minimum: the shadow's
// rows wrap round to the cover's, exactly as 32-bit arithmetic has them.
TEST(WholeCoverWrap, ShadowRowsThatWrapRoundStillFollowTheFormulas)
{
    Rig rig;
    for (const auto& [field, text] : liftedGradient)
        rig.set(field, QString::fromLatin1(text));
    // With the picture's bottom at INT32_MIN + 30, line c wraps to row 2147483676 - c. Only lines
    // from 2147483557 on reach the 120 rows, so the shadow needs nearly the largest 32-bit length;
    // the last line, 2147483646, lands on row 30.
    rig.set(Field::ShadowLength, QStringLiteral("2147483647"));
    rig.set(Field::CoverWidth, QStringLiteral("160"));
    rig.set(Field::CoverHeight, QStringLiteral("120"));
    const ModelSettings settings = modelSettingsFrom(rig.fields);
    const Pixels picture = patternedPicture(40, 30, makeColorRef(255, 0, 255));
    rig.openPicture(picture);
    rig.placePicture();
    ImageRecord& pic = rig.composer.picture;
    // Only the top is moved; the column chosen by placePicture is kept. The picture's 30 rows then
    // end at INT32_MIN + 30.
    rig.composer.placePictureAt(pic.left, INT32_MIN);
    rig.recompose();
    const ModelResult expected = modelCover(settings, picture, 160, 120, pic.left, pic.top);
    EXPECT_TRUE(samePixels(pixelsOf(rig.composer.cover), expected.cover));
    // Rows 30..119 carry wrapped shadow lines, so the cover is not plain background.
    int shaded = 0;
    // These lines are at the far end of the fade, where the shadow shifts a channel by at most one
    // level: a background channel of 150 under a shadow of 127 falls a fraction below 150 and
    // truncates to 149. Channels at or below 127 stay as they were, so the count needs a
    // background with brighter channels, which liftedGradient provides.
    for (int32_t y = 0; y < 120; ++y)
        shaded += pixelAt(rig.composer.cover, 0, y) != packRgb(rig.composer.gradient().colorAt(y));
    // Guards against a pass in which model and composer both leave the background untouched.
    EXPECT_GT(shaded, 0);
}

// The same composer recomposed after only the bottom colour changed: the
// background rows it remembers must follow the new colour.
TEST(WholeCoverAgain, FollowsABottomColorChangedBetweenRecompositions)
{
    Rig rig;
    for (const auto& [field, text] : liftedGradient)
        rig.set(field, QString::fromLatin1(text));
    const Pixels picture = patternedPicture(400, 300, makeColorRef(255, 0, 255));
    rig.openPicture(picture);
    rig.placePicture();
    // This first pass gives the composer rows of the old gradient to remember; without it the
    // change below would test nothing.
    rig.recompose();
    rig.set(Field::BottomRed, QStringLiteral("20"));
    rig.set(Field::BottomGreen, QStringLiteral("250"));
    rig.set(Field::BottomBlue, QStringLiteral("140"));
    rig.recompose();
    const ImageRecord& pic = rig.composer.picture;
    // The expectation is built from the fields as they are now. The top colour is unchanged, so
    // stale rows would differ least near row 0 and most near row 599, where red goes from about
    // 200 to about 20.
    const ModelResult expected =
        modelCover(modelSettingsFrom(rig.fields), picture, 800, 600, pic.left, pic.top);
    EXPECT_TRUE(samePixels(pixelsOf(rig.composer.cover), expected.cover));
}

} // namespace
