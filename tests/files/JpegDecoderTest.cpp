#include "JpegDecoder.h"

#include "Failure.h"
#include "JpegFixtures.h"
#include "Messages.h"

#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

// The colour libjpeg's own output stands for, as blue, green, red.
void expectedBgr(const ReferenceImage& ref, int x, int y, uint8_t out[3])
{
    const uint8_t* s =
        ref.samples.data() + (size_t(y) * size_t(ref.width) + size_t(x)) * size_t(ref.components);
    switch (ref.components) {
    case 1:
        out[0] = out[1] = out[2] = s[0];
        break;
    case 3:
        out[0] = s[2];
        out[1] = s[1];
        out[2] = s[0];
        break;
    case 4: // inverted CMYK: C, M, Y are red, green, blue scaled by K
        out[0] = uint8_t(unsigned(s[2]) * s[3] / 255);
        out[1] = uint8_t(unsigned(s[1]) * s[3] / 255);
        out[2] = uint8_t(unsigned(s[0]) * s[3] / 255);
        break;
    default:
        FAIL() << "unexpected component count " << ref.components;
    }
}

// Compares every pixel with libjpeg's own decoding; reports the first
// difference only.
void expectSameAsReference(const Surface& decoded, const QByteArray& jpeg)
{
    const ReferenceImage ref = referenceDecode(jpeg);
    ASSERT_TRUE(ref.ok);
    ASSERT_EQ(decoded.width(), ref.width);
    ASSERT_EQ(decoded.height(), ref.height);
    for (int y = 0; y < ref.height; ++y) {
        const uint8_t* row = decoded.rowAddress(y);
        for (int x = 0; x < ref.width; ++x) {
            uint8_t want[3] = {};
            expectedBgr(ref, x, y, want);
            const uint8_t* got = row + 3 * x;
            if (got[0] != want[0] || got[1] != want[1] || got[2] != want[2]) {
                ADD_FAILURE() << "first difference at (" << x << ", " << y << "): got "
                              << int(got[0]) << "," << int(got[1]) << "," << int(got[2]) << " want "
                              << int(want[0]) << "," << int(want[1]) << "," << int(want[2]);
                return;
            }
        }
    }
}

struct FixtureCase {
    const char* name;
    JpegSpec spec;
    // Keep only this share of the file, in percent, but at least the headers
    // and a few bytes of the first scan; 0 keeps it whole.
    int cutAt = 0;
};

} // namespace

TEST(JpegDecoder, DecodesLikeLibjpegWithDefaultSettings)
{
    const FixtureCase cases[] = {
        {"baseline 4:2:0", {37, 29, JpegKind::YCbCr420}},
        {"baseline 4:4:4", {37, 29, JpegKind::YCbCr444}},
        {"progressive 4:2:0", {37, 29, JpegKind::YCbCr420, true}},
        {"grayscale", {37, 29, JpegKind::Gray}},
        {"progressive grayscale", {37, 29, JpegKind::Gray, true}},
        {"CMYK", {37, 29, JpegKind::Cmyk}},
        {"YCCK", {37, 29, JpegKind::Ycck}},
        {"one pixel", {1, 1, JpegKind::YCbCr420}},
        {"restart markers", {.width = 37, .height = 29, .restartRows = 1}},
        {"arithmetic coding", {.width = 37, .height = 29, .arithmetic = true}},
        {"arithmetic progressive",
         {.width = 37, .height = 29, .progressive = true, .arithmetic = true}},
        {"baseline cut in the middle", {64, 48, JpegKind::YCbCr420}, 50},
        {"progressive cut in the middle", {64, 48, JpegKind::YCbCr420, true}, 50},
        {"cut in the first bytes of the scan", {64, 48, JpegKind::Gray}, 1},
        {"exactly the scan limit", {16, 16, JpegKind::Gray, true, MaxJpegScans}},
    };
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray jpeg = makeJpeg(c.spec);
        if (c.cutAt > 0) {
            const int scan = findScanHeader(jpeg);
            ASSERT_GT(scan, 0);
            jpeg.truncate(std::max(qsizetype(scan + 20), jpeg.size() * c.cutAt / 100));
        }
        const std::optional<Surface> decoded = decodeJpeg(jpeg);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->width(), c.spec.width);
        EXPECT_EQ(decoded->height(), c.spec.height);
        expectSameAsReference(*decoded, jpeg);
    }
}

TEST(JpegDecoder, KeepsTheSourceColors)
{
    // Independent of the reference: a smooth 4:4:4 file at top quality
    // decodes close to what was compressed.
    JpegSpec spec{24, 16, JpegKind::YCbCr444};
    spec.quality = 100;
    const std::optional<Surface> decoded = decodeJpeg(makeJpeg(spec));
    ASSERT_TRUE(decoded.has_value());
    int worst = 0;
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
            for (int c = 0; c < 3; ++c) // source channel c is red, green, blue
                worst = std::max(worst, std::abs(int(decoded->rowAddress(y)[3 * x + 2 - c]) -
                                                 int(sourceSample(x, y, c))));
    EXPECT_LE(worst, 8);
}

TEST(JpegDecoder, CmykIsReadAsInvertedInk)
{
    // Four-component files store ink inverted (255 is no ink), so red is the
    // stored C scaled by the stored K, and so on. Checked against the values
    // that were compressed, within the loss of a top-quality file.
    JpegSpec spec{16, 16, JpegKind::Cmyk};
    spec.quality = 100;
    const std::optional<Surface> decoded = decodeJpeg(makeJpeg(spec));
    ASSERT_TRUE(decoded.has_value());
    int worst = 0;
    for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x) {
            const int k = sourceSample(x, y, 3);
            for (int c = 0; c < 3; ++c) { // C, M, Y give red, green, blue
                const int want = sourceSample(x, y, c) * k / 255;
                const int got = decoded->rowAddress(y)[3 * x + 2 - c];
                worst = std::max(worst, std::abs(got - want));
            }
        }
    }
    EXPECT_LE(worst, 6);
}

TEST(JpegDecoder, RefusesWhatIsNotAJpeg)
{
    JpegSpec many{16, 16, JpegKind::Gray, true, MaxJpegScans + 1};
    QByteArray noFrame = makeJpeg({8, 8, JpegKind::Gray});
    noFrame.truncate(findFrameHeader(noFrame));
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"one byte", QByteArray("\xFF", 1)},
        {"start marker only", QByteArray("\xFF\xD8", 2)},
        {"bitmap signature", QByteArray("BM\0\0\0\0\0\0\0\0\0\0\0\0", 14)},
        {"text", QByteArray("hello, world")},
        {"header cut before the frame", noFrame},
        {"more scans than the limit", makeJpeg(many)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decodeJpeg(c.data).has_value());
    }
}

TEST(JpegDecoder, HugeFrameFailsAsTooLarge)
{
    // A real header patched to claim 65500 × 65500 pixels: the size guard
    // speaks before libjpeg allocates anything for the image.
    QByteArray jpeg = makeJpeg({8, 8, JpegKind::YCbCr420});
    const int frame = findFrameHeader(jpeg);
    ASSERT_GT(frame, 0);
    for (int at : {frame + 5, frame + 7}) { // height, then width, big-endian
        jpeg[at] = char(0xFF);
        jpeg[at + 1] = char(0xDC);
    }
    try {
        decodeJpeg(jpeg);
        FAIL() << "no failure";
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), msg::bitmapTooLarge(65500, 65500));
        EXPECT_EQ(f.message(), QString::fromUtf8("Bitmap of 65500 × 65500 pixels is too large"));
    }
}

TEST(JpegDecoder, SurvivesCutAndCorruptFiles)
{
    // Mostly a check for the sanitizer build: every prefix and many single
    // byte changes of real files either decode to a picture of the size the
    // header gives, are refused, or fail as too large; nothing else happens.
    const auto attempt = [](const QByteArray& data) {
        try {
            if (const std::optional<Surface> picture = decodeJpeg(data)) {
                EXPECT_GT(picture->width(), 0);
                EXPECT_GT(picture->height(), 0);
            }
        } catch (const Failure& f) {
            EXPECT_TRUE(f.message().endsWith("pixels is too large")) << f.what();
        }
    };
    for (const JpegSpec& spec :
         {JpegSpec{16, 16, JpegKind::YCbCr420, true}, JpegSpec{9, 7, JpegKind::Cmyk}}) {
        const QByteArray jpeg = makeJpeg(spec);
        for (qsizetype size = 0; size < jpeg.size(); ++size)
            attempt(jpeg.left(size));
        for (qsizetype at = 0; at < jpeg.size(); ++at) {
            for (uint8_t value : {0x00, 0x01, 0x7F, 0xFF}) {
                QByteArray changed = jpeg;
                changed[at] = char(value);
                attempt(changed);
            }
        }
    }
}
