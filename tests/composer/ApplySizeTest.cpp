#include "ComposerTestSupport.h"
#include "Failure.h"

#include <gtest/gtest.h>

using namespace quill;
using namespace quilltest;

namespace {

QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Failure& f) {
        return f.message();
    }
    return QStringLiteral("<no failure>");
}

struct Placement {
    int32_t left, top, right, bottom;
    friend bool operator==(const Placement&, const Placement&) = default;
};

Placement placementOf(const tImg& img)
{
    return {img.Left, img.Top, img.Right, img.Bottom};
}

} // namespace

TEST(ReadPicture, TakesTheCaptionBindsTheRowsAndMeasures)
{
    Rig rig;
    rig.set(Field::InnerText, QStringLiteral("  Обложка "));
    rig.openPicture(patternedPicture(33, 17, makeColorRef(255, 0, 255)));
    tImg& pic = rig.composer.Picture;
    pic.Left = 5;
    pic.Top = 6;
    pic.Right = 7;
    pic.Bottom = 8;
    rig.composer.ReadPicture();
    EXPECT_EQ(pic.Text, QStringLiteral("  Обложка "));
    EXPECT_EQ(pic.Width, 33);
    EXPECT_EQ(pic.Height, 17);
    ASSERT_EQ(pic.Rows.size(), 17u);
    EXPECT_EQ(pic.Rows[16], pic.Bitmap->rowAddress(16));
    EXPECT_EQ(placementOf(pic), (Placement{5, 6, 7, 8}));
}

TEST(ApplySize, SizesTheCoverAndCentresThePicture)
{
    struct Case {
        int32_t pictureWidth, pictureHeight;
        const char *coverWidth, *coverHeight;
        Placement expected;
    };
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
        rig.set(Field::txtWide, QString::fromLatin1(c.coverWidth));
        rig.set(Field::txtHigh, QString::fromLatin1(c.coverHeight));
        rig.openPicture(patternedPicture(c.pictureWidth, c.pictureHeight, 0));
        rig.composer.ReadPicture();
        rig.composer.ApplySize();
        const tImg& cover = rig.composer.Cover;
        const int32_t w = rig.composer.Settings.CoverWidth, h = rig.composer.Settings.CoverHeight;
        EXPECT_EQ(placementOf(cover), (Placement{0, 0, w, h}));
        EXPECT_EQ(cover.Width, w);
        EXPECT_EQ(cover.Height, h);
        EXPECT_EQ(cover.Bitmap->width(), w == 0 || h == 0 ? 0 : w);
        EXPECT_EQ(cover.Rows.size(), size_t(cover.Bitmap->height()));
        EXPECT_EQ(placementOf(rig.composer.Picture), c.expected);
    }
}

TEST(ApplySize, FitsThePreviewAfterTheCoverRecordAndBeforeCentring)
{
    Rig rig;
    rig.openPicture(patternedPicture(400, 300, 0));
    rig.composer.ReadPicture();
    rig.composer.Picture.Left = 17;
    int calls = 0;
    rig.composer.ApplySize([&](int32_t w, int32_t h) {
        ++calls;
        EXPECT_EQ(w, 800);
        EXPECT_EQ(h, 600);
        EXPECT_EQ(rig.composer.Cover.Width, 800);
        EXPECT_EQ(rig.composer.Cover.Bottom, 600);
        EXPECT_EQ(rig.composer.Picture.Left, 17);
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rig.composer.Picture.Left, 200);

    // A fit that fails (a 0 x 0 cover divides by zero) leaves the picture where it was.
    rig.set(Field::txtWide, QStringLiteral("0"));
    rig.set(Field::txtHigh, QStringLiteral("0"));
    rig.composer.Picture.Left = 17;
    EXPECT_EQ(failureOf([&] {
                  rig.composer.ApplySize([](int32_t, int32_t) {
                      throw Failure(QStringLiteral("Floating point division by zero"));
                  });
              }),
              QStringLiteral("Floating point division by zero"));
    EXPECT_EQ(rig.composer.Cover.Width, 0);
    EXPECT_EQ(rig.composer.Picture.Left, 17);
}

TEST(ApplySize, PutsADraggedPictureBackInTheCentre)
{
    Rig rig;
    rig.openPicture(patternedPicture(640, 480, 0));
    rig.placePicture();
    tImg& pic = rig.composer.Picture;
    pic.Left = -30;
    pic.Top = 400;
    pic.Right = pic.Left + pic.Width;
    pic.Bottom = pic.Top + pic.Height;
    rig.composer.ApplySize();
    EXPECT_EQ(placementOf(pic), (Placement{80, 60, 720, 540}));
}

TEST(ApplySize, FailuresLeaveWhatWasDoneBefore)
{
    struct Case {
        const char *width, *height, *message;
        int32_t coverWidth, coverHeight; // the settings afterwards
    };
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
        rig.composer.BackgroundPass();
        const Pixels coverBefore = pixelsOf(rig.composer.Cover);
        const uint8_t* firstRow = rig.composer.Cover.Rows[0];

        rig.set(Field::txtWide, QString::fromLatin1(c.width));
        rig.set(Field::txtHigh, QString::fromLatin1(c.height));
        bool fitted = false;
        EXPECT_EQ(
            failureOf([&] { rig.composer.ApplySize([&](int32_t, int32_t) { fitted = true; }); }),
            QString::fromUtf8(c.message));
        EXPECT_EQ(rig.composer.Settings.CoverWidth, c.coverWidth);
        EXPECT_EQ(rig.composer.Settings.CoverHeight, c.coverHeight);
        EXPECT_FALSE(fitted);
        const tImg& cover = rig.composer.Cover;
        EXPECT_EQ(placementOf(cover), (Placement{0, 0, 800, 600}));
        EXPECT_EQ(cover.Width, 800);
        EXPECT_EQ(cover.Rows[0], firstRow);
        EXPECT_EQ(firstDifference(pixelsOf(cover), coverBefore), QString());
        EXPECT_EQ(placementOf(rig.composer.Picture), (Placement{200, 150, 600, 450}));
    }
}

TEST(ApplySize, AHeightOfZeroIsAcceptedAndTheBackgroundPassThenFails)
{
    struct Case {
        const char *width, *topRed, *message;
    };
    const Case cases[] = {
        {"800", "0", "Invalid floating point operation"},
        {"800", "10", "Floating point division by zero"},
        {"-5", "0", "Invalid floating point operation"}, // an empty cover
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x 0, top red " << c.topRed);
        Rig rig;
        rig.openPicture(patternedPicture(400, 300, 0));
        rig.set(Field::txtWide, QString::fromLatin1(c.width));
        rig.set(Field::txtHigh, QStringLiteral("0"));
        rig.placePicture();
        const tImg& cover = rig.composer.Cover;
        EXPECT_EQ(cover.Height, 0);
        EXPECT_EQ(cover.Width, rig.composer.Settings.CoverWidth);
        EXPECT_TRUE(cover.Rows.empty());
        EXPECT_EQ(cover.Bitmap->height(), 0);

        rig.set(Field::txtTopRed, QString::fromLatin1(c.topRed));
        rig.set(Field::txtBottomBlue, QStringLiteral("99"));
        rig.set(Field::txtTransRed, QStringLiteral("not read"));
        const int32_t lengthBefore = rig.composer.gradient().length();
        EXPECT_EQ(failureOf([&] { rig.composer.BackgroundPass(); }),
                  QString::fromLatin1(c.message));
        EXPECT_EQ(rig.composer.Settings.TopColor.R, QString::fromLatin1(c.topRed).toInt());
        EXPECT_EQ(rig.composer.Settings.BottomColor.B, 99);
        EXPECT_EQ(rig.composer.Settings.TransparentColor, ColorValue::of(255, 0, 255));
        EXPECT_EQ(rig.composer.gradient().length(), lengthBefore);

        // The later passes have no rows to paint and do not fail.
        rig.composer.ShadowPass();
        rig.composer.MirrorPass();
        rig.composer.DrawCredit();
    }
}

TEST(ApplySize, ACoverWithoutColumnsKeepsItsRowsAndEveryPassPaintsNothing)
{
    Rig rig;
    rig.openPicture(patternedPicture(400, 300, 0));
    rig.set(Field::txtWide, QStringLiteral("0"));
    rig.set(Field::txtHigh, QStringLiteral("600"));
    rig.placePicture();
    const tImg& cover = rig.composer.Cover;
    EXPECT_EQ(cover.Width, 0);
    EXPECT_EQ(cover.Height, 600);
    EXPECT_EQ(cover.Bitmap->height(), 600);
    EXPECT_EQ(cover.Rows.size(), 600u);

    rig.composer.BackgroundPass();
    rig.composer.ShadowPass();
    rig.composer.MirrorPass();
    rig.composer.DrawCredit();
    EXPECT_EQ(cover.Bitmap->width(), 0);

    // Its row table is storage too: no more rows than the bitmap limit pays for.
    rig.set(Field::txtHigh, QStringLiteral("2147483647"));
    EXPECT_EQ(failureOf([&] { rig.placePicture(); }),
              QString::fromUtf8("Bitmap of 0 × 2147483647 pixels is too large"));
}
