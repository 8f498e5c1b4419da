// The transparent cover against the opaque one: composited over the
// background it was made without, it is the opaque cover; over black and
// over white it is what the cover over black and over white is, so its alpha
// is the cover's own mix with the background, not a stand-in.

#include "TransparentBackground.h"

#include "ComposerTestSupport.h"

#include <QString>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

using namespace quill;
using namespace quill::test;

namespace {

using Settings = std::vector<std::pair<Field, const char*>>;

struct Case {
    const char* name;
    int32_t pictureWidth, pictureHeight;
    Settings settings;
    bool cornerIsBackground = true; // nothing but the background at (0, 0)
};

const Settings gradient = {
    {Field::TopRed, "16"},    {Field::TopGreen, "38"},     {Field::TopBlue, "84"},
    {Field::BottomRed, "96"}, {Field::BottomGreen, "150"}, {Field::BottomBlue, "204"},
};

Settings with(Settings base, const Settings& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

const Case cases[] = {
    {"defaults", 200, 150, {}},
    {"gradient with caption", 200, 150, with(gradient, {{Field::Caption, "Quillbox"}})},
    {"shadow of one line", 200, 150, with(gradient, {{Field::ShadowLength, "1"}})},
    {"long steep shadow", 200, 150,
     with(gradient, {{Field::ShadowLength, "1000"}, {Field::ShadowAngle, "89"}}), false},
    {"shadow to the left, white", 200, 150,
     with(gradient, {{Field::ShadowAngle, "-40"},
                     {Field::ShadowLength, "150"},
                     {Field::ShadowRed, "255"},
                     {Field::ShadowGreen, "255"},
                     {Field::ShadowBlue, "255"}})},
    {"black shadow, short reflection", 200, 150,
     with(gradient, {{Field::ShadowRed, "0"},
                     {Field::ShadowGreen, "0"},
                     {Field::ShadowBlue, "0"},
                     {Field::ReflectionLength, "1"}})},
    {"reflection longer than the picture", 200, 150,
     with(gradient, {{Field::ReflectionLength, "400"}, {Field::StartShading, "255"}})},
    {"reflection starting clear", 200, 150,
     with(gradient, {{Field::ReflectionLength, "60"}, {Field::StartShading, "0"}})},
    {"picture larger than the cover", 500, 400,
     with(gradient, {{Field::CoverWidth, "320"},
                     {Field::CoverHeight, "240"},
                     {Field::Caption, "Большая картинка"}}),
     false},
    {"small cover, long caption", 120, 90,
     with(gradient, {{Field::CoverWidth, "160"},
                     {Field::CoverHeight, "120"},
                     {Field::Caption, "A caption wider than its picture"}})},
};

// One composition as the renderer makes it: every pass, then the credit line.
void composeCase(Composer& composer, const Case& c)
{
    composer.openPicture(
        *surfaceOf(patternedPicture(c.pictureWidth, c.pictureHeight, makeColorRef(255, 0, 255))));
    composer.readPicture();
    composer.applySize();
    composer.recompose();
    composer.drawCredit();
}

// An opaque cover, with its background colour under each row.
struct OpaqueCover {
    Surface pixels;
    std::vector<ColorRef> backgroundRows;
};

// The case's cover over `background`, its caption in `captionColor` when given.
OpaqueCover opaqueCover(const Case& c, const Settings& background,
                        std::optional<ColorRef> captionColor = std::nullopt,
                        ColorRef* captionColorOut = nullptr)
{
    Rig rig;
    for (const auto& [field, text] : with(c.settings, background))
        rig.set(field, QString::fromUtf8(text));
    rig.composer.fixedCaptionColor = captionColor;
    composeCase(rig.composer, c);
    if (captionColorOut)
        *captionColorOut = rig.composer.captionColorNow();
    OpaqueCover cover{std::move(*rig.composer.cover.bitmap), {}};
    for (int32_t y = 0; y < cover.pixels.height(); ++y)
        cover.backgroundRows.push_back(rig.composer.backgroundColorOfRow(y));
    return cover;
}

QImage transparentCover(const Case& c)
{
    FieldValues fields;
    for (const auto& [field, text] : c.settings)
        fields.set(field, QString::fromUtf8(text));
    return composeWithTransparentBackground(fields,
                                            [&](Composer& composer) { composeCase(composer, c); });
}

Settings uniformBackground(const char* level)
{
    return {{Field::TopRed, level},    {Field::TopGreen, level},    {Field::TopBlue, level},
            {Field::BottomRed, level}, {Field::BottomGreen, level}, {Field::BottomBlue, level}};
}

// The largest difference, over every pixel and channel, between the
// transparent cover over `background` and `expected`; only pixels whose
// alpha passes `counts` are looked at.
template <typename Counts>
int largestDifference(const QImage& transparent, const OpaqueCover& expected, Counts counts)
{
    int largest = 0;
    for (int32_t y = 0; y < transparent.height(); ++y) {
        const ColorRef background = expected.backgroundRows[size_t(y)];
        const uint8_t under[3] = {redOf(background), greenOf(background), blueOf(background)};
        const uint8_t* in = transparent.constScanLine(y);
        const uint8_t* opaque = expected.pixels.rowAddress(y);
        for (int32_t x = 0; x < transparent.width(); ++x, in += 4, opaque += 3) {
            if (!counts(in[3]))
                continue;
            const uint8_t shown[3] = {compositedSample(in[0], in[3], under[0]),
                                      compositedSample(in[1], in[3], under[1]),
                                      compositedSample(in[2], in[3], under[2])};
            const uint8_t was[3] = {opaque[2], opaque[1], opaque[0]};
            for (int c = 0; c < 3; ++c)
                largest = std::max(largest, std::abs(int(shown[c]) - int(was[c])));
        }
    }
    return largest;
}

int alphaAt(const QImage& image, int x, int y)
{
    return image.constScanLine(y)[4 * x + 3];
}

class TransparentBackground : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(TransparentBackground, CompositedOverItsBackgroundItIsTheOpaqueCover)
{
    const Case& c = GetParam();
    ColorRef captionColor = 0;
    const OpaqueCover cover = opaqueCover(c, {}, std::nullopt, &captionColor);
    const OpaqueCover overBlack = opaqueCover(c, uniformBackground("0"), captionColor);
    const OpaqueCover overWhite = opaqueCover(c, uniformBackground("255"), captionColor);
    const QImage transparent = transparentCover(c);
    ASSERT_EQ(transparent.format(), QImage::Format_RGBA8888);
    ASSERT_EQ(transparent.size(), QSize(cover.pixels.width(), cover.pixels.height()));

    const auto exact = [](int alpha) { return alpha == 0 || alpha == 255; };
    const auto any = [](int) { return true; };
    EXPECT_EQ(largestDifference(transparent, cover, exact), 0);
    EXPECT_LE(largestDifference(transparent, cover, any), 1);
    // Its alpha is the cover's own mix with what lies under it: over black and
    // over white it gives those covers, within the rounding of alpha's estimate.
    EXPECT_LE(largestDifference(transparent, overBlack, any), 3);
    EXPECT_LE(largestDifference(transparent, overWhite, any), 3);

    if (c.cornerIsBackground) {
        EXPECT_EQ(alphaAt(transparent, 0, 0), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, TransparentBackground, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Where the picture is, its pixels are opaque and keep their colours; its
// keyed pixels let the shadow or the background through.
TEST(TransparentBackgroundPixels, PictureOpaqueKeyedPixelsNot)
{
    const Case c{"plain", 200, 150, gradient};
    const QImage transparent = transparentCover(c);
    const Pixels picture = patternedPicture(200, 150, makeColorRef(255, 0, 255));
    const int32_t left = (800 - 200) / 2, top = (600 - 150) / 2;
    int opaque = 0, keyedSeen = 0;
    // The last row is left out: the reflection starts on it.
    for (int32_t y = 0; y < 149; ++y) {
        for (int32_t x = 0; x < 200; ++x) {
            const ColorRef colour = picture.color(x, y);
            const int alpha = alphaAt(transparent, left + x, top + y);
            if (colour == makeColorRef(255, 0, 255)) {
                keyedSeen += alpha < 255;
                continue;
            }
            ASSERT_EQ(alpha, 255) << x << "," << y;
            const uint8_t* out = transparent.constScanLine(top + y) + 4 * (left + x);
            ASSERT_EQ(makeColorRef(out[0], out[1], out[2]), colour) << x << "," << y;
            ++opaque;
        }
    }
    EXPECT_GT(opaque, 0);
    EXPECT_GT(keyedSeen, 0);
}
