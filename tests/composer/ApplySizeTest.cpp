/*
 * Checks how the composer takes in an opened picture, sizes the cover from the text of its fields
 * and centres the picture on it. The steps run in a fixed order: fields into settings, then the
 * cover record and its bitmap, then an optional preview callback, then the centring. A failure
 * stops the sequence and keeps what the earlier steps did, so many checks look at the state left
 * behind. Each case starts with a new rig, whose cover is 800 x 600 unless the fields are changed.
 */
#include "ComposerTestSupport.h"
#include "Failure.h"

#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

struct Placement {
    int32_t left, top, right, bottom;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// Right and bottom lie one past the last pixel: a picture 640 wide at left 80 has right 720.
Placement placementOf(const ImageRecord& img)
{
    return {img.left, img.top, img.right, img.bottom};
}

} // namespace

TEST(readPicture, TakesTheCaptionBindsTheRowsAndMeasures)
{
    Rig rig;
    rig.set(Field::Caption, QStringLiteral("  Обложка "));
    rig.openPicture(patternedPicture(33, 17, makeColorRef(255, 0, 255)));
    ImageRecord& pic = rig.composer.picture;
    // Four different values, so that the last check shows that reading a picture leaves its
    // placement alone.
    pic.left = 5;
    pic.top = 6;
    pic.right = 7;
    pic.bottom = 8;
    rig.composer.readPicture();
    EXPECT_EQ(pic.text, QStringLiteral("  Обложка "));
    EXPECT_EQ(pic.width, 33);
    EXPECT_EQ(pic.height, 17);
    ASSERT_EQ(pic.rows.size(), 17u);
    // The row table points into the bitmap's own storage, so it is valid only as long as that
    // storage is.
    EXPECT_EQ(pic.rows[16], pic.bitmap->rowAddress(16));
    EXPECT_EQ(placementOf(pic), (Placement{5, 6, 7, 8}));
}

TEST(applySize, SizesTheCoverAndCentresThePicture)
{
    struct Case {
        int32_t pictureWidth, pictureHeight;
        const char *coverWidth, *coverHeight;
        Placement expected;
    };
    // Left is half of the cover width minus the picture width, with a half dropped towards zero:
    // (800 - 641) / 2 = 79.5 gives 79, and (800 - 1025) / 2 = -112.5 gives -112. Right is left
    // plus the picture width, here 720 and 913. In the last case "$10" is hexadecimal 16 and " +7"
    // is 7, so a 3 x 3 picture lands at 6, 2.
    const Case cases[] = {
        {640, 480, "800", "600", {80, 60, 720, 540}},
        {641, 480, "800", "600", {79, 60, 720, 540}},
        {1025, 769, "800", "600", {-112, -84, 913, 685}},
        {400, 300, "800", "600", {200, 150, 600, 450}},
        {400, 300, "0", "0", {-200, -150, 200, 150}},
        {3, 3, "$10", " +7", {6, 2, 9, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pictureWidth << "x" << c.pictureHeight << " on "
                                        << c.coverWidth << "x" << c.coverHeight);
        Rig rig;
        rig.set(Field::CoverWidth, QString::fromLatin1(c.coverWidth));
        rig.set(Field::CoverHeight, QString::fromLatin1(c.coverHeight));
        rig.openPicture(patternedPicture(c.pictureWidth, c.pictureHeight, 0));
        rig.composer.readPicture();
        rig.composer.applySize();
        const ImageRecord& cover = rig.composer.cover;
        const int32_t w = rig.composer.settings.coverWidth, h = rig.composer.settings.coverHeight;
        EXPECT_EQ(placementOf(cover), (Placement{0, 0, w, h}));
        EXPECT_EQ(cover.width, w);
        EXPECT_EQ(cover.height, h);
        // The record keeps the size asked for, while a bitmap with a side of zero reports a width
        // of 0.
        EXPECT_EQ(cover.bitmap->width(), w == 0 || h == 0 ? 0 : w);
        EXPECT_EQ(cover.rows.size(), size_t(cover.bitmap->height()));
        EXPECT_EQ(placementOf(rig.composer.picture), c.expected);
    }
}

TEST(applySize, FitsThePreviewAfterTheCoverRecordAndBeforeCentring)
{
    Rig rig;
    rig.openPicture(patternedPicture(400, 300, 0));
    rig.composer.readPicture();
    // 17 is not a centred position, so finding it inside the callback proves that the centring has
    // not run yet. Afterwards left is (800 - 400) / 2 = 200.
    rig.composer.picture.left = 17;
    int calls = 0;
    rig.composer.applySize([&](int32_t w, int32_t h) {
        ++calls;
        EXPECT_EQ(w, 800);
        EXPECT_EQ(h, 600);
        EXPECT_EQ(rig.composer.cover.width, 800);
        EXPECT_EQ(rig.composer.cover.bottom, 600);
        EXPECT_EQ(rig.composer.picture.left, 17);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rig.composer.picture.left, 200);

    // A fit that fails (a 0 x 0 cover divides by zero) leaves the picture where it was.
    rig.set(Field::CoverWidth, QStringLiteral("0"));
    rig.set(Field::CoverHeight, QStringLiteral("0"));
    rig.composer.picture.left = 17;
    // The callback throws the failure itself. If none were thrown, value_or would give an empty
    // string and the comparison would fail.
    EXPECT_EQ(failureOf([&] {
                  rig.composer.applySize([](int32_t, int32_t) {
                      throw Failure(QStringLiteral("Floating point division by zero"));
                  });
              }).value_or(QString()),
              QStringLiteral("Floating point division by zero"));
    // The cover already has its new size when the callback runs, so its failure does not undo
    // that.
    EXPECT_EQ(rig.composer.cover.width, 0);
    EXPECT_EQ(rig.composer.picture.left, 17);
}

TEST(applySize, PutsADraggedPictureBackInTheCentre)
{
    Rig rig;
    rig.openPicture(patternedPicture(640, 480, 0));
    rig.placePicture();
    ImageRecord& pic = rig.composer.picture;
    // Moves the picture off centre without touching the size fields; sizing again must discard the
    // move even though the cover stays 800 x 600.
    rig.composer.placePictureAt(-30, 400);
    rig.composer.applySize();
    EXPECT_EQ(placementOf(pic), (Placement{80, 60, 720, 540}));
}

TEST(applySize, FailuresLeaveWhatWasDoneBefore)
{
    struct Case {
        const char *width, *height, *message;
        int32_t coverWidth, coverHeight; // the settings afterwards
    };
    // The width is stored before the height is read: "8o0" stops at once and leaves 800 x 600,
    // while "12a" comes after 400 was stored. Negative and oversized numbers are valid integers,
    // so they reach the settings and are refused only when the cover is made.
    const Case cases[] = {
        {"8o0", "300", "'8o0' is not a valid integer value", 800, 600},
        {"400", "12a", "'12a' is not a valid integer value", 400, 600},
        {"-5", "600", "Range check error", -5, 600},
        {"300", "-1", "Range check error", 300, -1},
        {"30000", "30000", "Bitmap of 30000 × 30000 pixels is too large", 30000, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Rig rig;
        rig.openPicture(patternedPicture(400, 300, 0));
        rig.placePicture();
        rig.composer.paintBackground();
        // The pixels and the address of the first row are both kept, since a new bitmap with the
        // same picture would pass a comparison of pixels alone.
        const Pixels coverBefore = pixelsOf(rig.composer.cover);
        const uint8_t* firstRow = rig.composer.cover.rows[0];

        rig.set(Field::CoverWidth, QString::fromLatin1(c.width));
        rig.set(Field::CoverHeight, QString::fromLatin1(c.height));
        bool fitted = false;
        EXPECT_EQ(failureOf([&] {
                      rig.composer.applySize([&](int32_t, int32_t) { fitted = true; });
                  }).value_or(QString()),
                  QString::fromUtf8(c.message));
        EXPECT_EQ(rig.composer.settings.coverWidth, c.coverWidth);
        EXPECT_EQ(rig.composer.settings.coverHeight, c.coverHeight);
        // The failure must come before the preview is fitted, or the preview would show a size
        // that the cover does not have.
        EXPECT_FALSE(fitted);
        const ImageRecord& cover = rig.composer.cover;
        EXPECT_EQ(placementOf(cover), (Placement{0, 0, 800, 600}));
        EXPECT_EQ(cover.width, 800);
        EXPECT_EQ(cover.rows[0], firstRow);
        EXPECT_TRUE(samePixels(pixelsOf(cover), coverBefore));
        // The picture stays centred on the old cover: (800 - 400) / 2 = 200 and (600 - 300) / 2 =
        // 150.
        EXPECT_EQ(placementOf(rig.composer.picture), (Placement{200, 150, 600, 450}));
    }
}

TEST(applySize, AHeightOfZeroIsAcceptedAndTheBackgroundThenFails)
{
    struct Case {
        const char *width, *topRed, *message;
    };
    // The first two cases differ only in the top red, which decides the message: in floating point
    // 0 / 0 is an invalid operation, but 10 / 0 is a division by zero. A width of -5 is refused
    // with a height of 600, yet accepted here with a height of 0.
    const Case cases[] = {
        {"800", "0", "Invalid floating point operation"},
        {"800", "10", "Floating point division by zero"},
        {"-5", "0", "Invalid floating point operation"}, // an empty cover
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x 0, top red " << c.topRed);
        Rig rig;
        rig.openPicture(patternedPicture(400, 300, 0));
        rig.set(Field::CoverWidth, QString::fromLatin1(c.width));
        rig.set(Field::CoverHeight, QStringLiteral("0"));
        rig.placePicture();
        const ImageRecord& cover = rig.composer.cover;
        EXPECT_EQ(cover.height, 0);
        EXPECT_EQ(cover.width, rig.composer.settings.coverWidth);
        EXPECT_TRUE(cover.rows.empty());
        EXPECT_EQ(cover.bitmap->height(), 0);

        rig.set(Field::TopRed, QString::fromLatin1(c.topRed));
        rig.set(Field::BottomBlue, QStringLiteral("99"));
        // This text is no integer, so reading it would give a different message. Together with the
        // unchanged transparent colour below, it shows that painting fails after the gradient's
        // colours are stored and before this field is reached.
        rig.set(Field::TransparentRed, QStringLiteral("not read"));
        const int32_t lengthBefore = rig.composer.gradient().length();
        EXPECT_EQ(failureOf([&] { rig.composer.paintBackground(); }).value_or(QString()),
                  QString::fromLatin1(c.message));
        EXPECT_EQ(rig.composer.settings.topColor.red, QString::fromLatin1(c.topRed).toInt());
        EXPECT_EQ(rig.composer.settings.bottomColor.blue, 99);
        EXPECT_EQ(rig.composer.settings.transparentColor, ColorValue::of(255, 0, 255));
        // The gradient keeps its old length, so the failure comes before it is resized.
        EXPECT_EQ(rig.composer.gradient().length(), lengthBefore);

        // The later passes have no rows to paint and do not fail.
        rig.composer.paintShadow();
        rig.composer.paintPictureWithReflection();
        rig.composer.drawCredit();
    }
}

// The two empty covers differ: with a height of 0 there are no rows, but with a width of 0 there
// are still 600 rows, each without pixels. Code that loops over the rows therefore runs here and
// must cope with a width of 0.
TEST(applySize, ACoverWithoutColumnsKeepsItsRowsAndEveryPassPaintsNothing)
{
    Rig rig;
    rig.openPicture(patternedPicture(400, 300, 0));
    rig.set(Field::CoverWidth, QStringLiteral("0"));
    rig.set(Field::CoverHeight, QStringLiteral("600"));
    rig.placePicture();
    const ImageRecord& cover = rig.composer.cover;
    EXPECT_EQ(cover.width, 0);
    EXPECT_EQ(cover.height, 600);
    EXPECT_EQ(cover.bitmap->height(), 600);
    EXPECT_EQ(cover.rows.size(), 600u);

    // There is no result to compare; a failure thrown by any pass would escape and fail the test.
    rig.recompose();
    rig.composer.drawCredit();
    EXPECT_EQ(cover.bitmap->width(), 0);

    // Its row table is storage too: no more rows than the bitmap limit pays for.
    rig.set(Field::CoverHeight, QStringLiteral("2147483647"));
    EXPECT_EQ(failureOf([&] { rig.placePicture(); }).value_or(QString()),
              QString::fromUtf8("Bitmap of 0 × 2147483647 pixels is too large"));
}
