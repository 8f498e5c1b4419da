// The transparent cover against the opaque one: composited over the
// background it was made without, it is the opaque cover; over black and
// over white it is what the cover over black and over white is, so its alpha
// is the cover's own mix with the background, not a stand-in.

#include "TransparentBackground.h"

#include "ComposerTestSupport.h"
#include "Messages.h"
#include "TestFiles.h"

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
    return imageOfRows(composeWithTransparentBackground(
        fields, [&](Composer& composer) { composeCase(composer, c); }));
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

TEST(TransparentBackgroundPixels, CompositingRoundsToNearest)
{
    // alpha * colour + (255 - alpha) * background, over 255, worked out by
    // hand: the first three lie above a half, the next just below and just
    // above one.
    const struct {
        uint8_t color, alpha, background, shown;
    } cases[] = {
        {200, 100, 50, 109},  // 27750 / 255 = 108.8
        {100, 128, 200, 150}, // 38200 / 255 = 149.8
        {255, 1, 0, 1},       // 255 / 255
        {1, 127, 0, 0},       // 127 / 255 = 0.498
        {1, 128, 0, 1},       // 128 / 255 = 0.502
        {0, 0, 77, 77},       {77, 255, 0, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.color) << " at " << int(c.alpha) << " over " << int(c.background));
        EXPECT_EQ(compositedSample(c.color, c.alpha, c.background), c.shown);
    }
}

TEST(TransparentBackgroundPixels, EachRowIsMadeFromTheOpaqueCoverAndTheEstimates)
{
    // One row over black. 100 at an estimate of 128 unmixes to 25500 / 128 =
    // 199.2: 199, which shows 100. White cannot show at 128 (it would take
    // 508): alpha rises until white over black shows within 1 of 255, at 254.
    // An estimate of 0 over its own background is clear; 255 is the pixel.
    Surface opaque(4, 1);
    const uint8_t bgr[12] = {100, 100, 100, 255, 255, 255, 0, 0, 0, 120, 80, 40};
    std::copy(std::begin(bgr), std::end(bgr), opaque.rowAddress(0));
    auto estimates = std::make_unique<uint8_t[]>(4);
    const uint8_t estimated[4] = {128, 128, 0, 255};
    std::copy(std::begin(estimated), std::end(estimated), estimates.get());
    const TransparentCover cover(std::move(opaque), {makeColorRef(0, 0, 0)}, std::move(estimates));
    uint8_t rgba[16] = {};
    cover.readRow(0, rgba);
    const uint8_t expected[16] = {199, 199, 199, 128, 255, 255, 255, 254,
                                  0,   0,   0,   0,   40,  80,  120, 255};
    EXPECT_TRUE(std::equal(std::begin(rgba), std::end(rgba), std::begin(expected)));
}

TEST(TransparentBackgroundPixels, ACoverWhoseFourBytesAPixelPassTheBoundFailsFirst)
{
    // 17000 x 16000 pixels take 816 MB at 3 bytes a pixel, within the bitmap
    // bound, and 1088 MB at 4, past it: refused before any composition at
    // that size.
    FieldValues fields;
    fields.set(Field::CoverWidth, QStringLiteral("17000"));
    fields.set(Field::CoverHeight, QStringLiteral("16000"));
    int largestCover = 0;
    const auto failure = failureOf([&] {
        composeWithTransparentBackground(fields, [&](Composer& composer) {
            composeCase(composer, {"huge", 20, 10, {}});
            largestCover = std::max(largestCover, composer.cover.width);
        });
    });
    EXPECT_EQ(failure, msg::bitmapTooLarge(17000, 16000));
    EXPECT_EQ(largestCover, 0);
}
