#include "Surface.h"

#include <QFile>
#include <QRawFont>
#include <cstdio>
#include <gtest/gtest.h>

using namespace quill;

// The built-in bold face against the regular one and against Wine's Tahoma
// Bold it is made from, whose strokes are those of the regular face.

namespace {

// How much a text darkens a white surface: the sum over all pixels of 765
// less the pixel's blue, green and red, drawn in black with a clear brush.
int64_t inkOf(const QString& text, int32_t points, bool bold)
{
    Surface measure(1, 1);
    measure.setFontSize(points);
    measure.setFontBold(bold);
    Surface s(measure.textWidth(text) + 2 * measure.textHeight(text), 3 * measure.textHeight(text));
    s.setFontSize(points);
    s.setFontBold(bold);
    s.setBrushClear(true);
    s.setFontColor(makeColorRef(0, 0, 0));
    s.textOut(s.textHeight(text), s.textHeight(text), text);
    int64_t ink = 0;
    for (int32_t y = 0; y < s.height(); ++y) {
        const uint8_t* p = s.rowAddress(y);
        for (int32_t x = 0; x < s.width() * 3; ++x)
            ink += 255 - p[x];
    }
    return ink;
}

// The window's captions and a caption and credit as a cover carries them.
const QString Sample = QString::fromUtf8("Мастер создания обложек: cat.jpg Quillbox Создано в 1.0");

QRawFont rawFont(const QByteArray& data, qreal pixels)
{
    QRawFont font;
    font.loadFromData(data, pixels, QFont::PreferNoHinting);
    return font;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int64_t glyphInk(const QRawFont& font, quint32 glyph)
{
    const QImage alpha = font.alphaMapForGlyph(glyph, QRawFont::PixelAntialiasing)
                             .convertToFormat(QImage::Format_Alpha8);
    int64_t ink = 0;
    for (int y = 0; y < alpha.height(); ++y)
        for (int x = 0; x < alpha.width(); ++x)
            ink += alpha.constScanLine(y)[x];
    return ink;
}

// Basic Latin, Latin-1, Latin Extended-A and Cyrillic: what captions are typed in.
std::vector<char32_t> typedCharacters()
{
    std::vector<char32_t> chars;
    for (char32_t c = 0x21; c < 0x180; ++c)
        if (c < 0x7F || c > 0xA0)
            chars.push_back(c);
    for (char32_t c = 0x400; c < 0x460; ++c)
        chars.push_back(c);
    return chars;
}

} // namespace

TEST(BoldText, HasAtLeast1Point4TimesTheRegularInkAtEverySizeUsed)
{
    // 21, 27 and 64 pixels are the page name, the window's title line and the
    // cover's caption; 11 to 16 pixels the credit line on covers of most
    // widths, sizes at which the source face also has embedded bitmaps.
    const struct {
        int32_t points, pixels;
    } sizes[] = {{8, 11}, {10, 13}, {12, 16}, {16, 21}, {20, 27}, {48, 64}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.pixels << " px");
        Surface probe(1, 1);
        probe.setFontSize(size.points);
        ASSERT_EQ(probe.font().pixelSize(), size.pixels);
        const int64_t regular = inkOf(Sample, size.points, false);
        const int64_t bold = inkOf(Sample, size.points, true);
        const double ratio = double(bold) / double(regular);
        std::printf("[ ink      ] %d px: regular %lld, bold %lld, bold / regular %.2f\n",
                    size.pixels, static_cast<long long>(regular), static_cast<long long>(bold),
                    ratio);
        RecordProperty("ink_ratio_" + std::to_string(size.pixels) + "px", std::to_string(ratio));
        EXPECT_GE(ratio, 1.4);
    }
}

TEST(BoldText, KeepsTheAdvanceOfEveryGlyphOfWinesBoldFace)
{
    // At 2048 pixels to the em advances come out in font units, exactly.
    const QByteArray source = fileBytes(QStringLiteral(QUILLBOX_TAHOMA_BOLD_SOURCE));
    const QByteArray built = fileBytes(QStringLiteral(":/quillbox/fonts/tahomabd.ttf"));
    ASSERT_FALSE(source.isEmpty());
    ASSERT_FALSE(built.isEmpty());
    const QRawFont wine = rawFont(source, 2048), ours = rawFont(built, 2048);
    ASSERT_TRUE(wine.isValid());
    ASSERT_TRUE(ours.isValid());
    EXPECT_EQ(ours.familyName(), wine.familyName());
    EXPECT_EQ(ours.weight(), wine.weight());
    EXPECT_EQ(ours.ascent(), wine.ascent());
    EXPECT_EQ(ours.descent(), wine.descent());
    for (char32_t c : typedCharacters()) {
        const QString text = QString::fromUcs4(&c, 1);
        const QList<quint32> wineGlyphs = wine.glyphIndexesForString(text);
        const QList<quint32> ourGlyphs = ours.glyphIndexesForString(text);
        ASSERT_EQ(ourGlyphs, wineGlyphs) << "U+" << std::hex << uint32_t(c);
        EXPECT_EQ(ours.advancesForGlyphIndexes(ourGlyphs), wine.advancesForGlyphIndexes(wineGlyphs))
            << "U+" << std::hex << uint32_t(c);
    }
}

TEST(BoldText, EveryGlyphIsHeavierThanWinesBoldFace)
{
    // A contour that thickening turned inside out would show as a glyph with
    // less ink than before, or none.
    const QRawFont wine = rawFont(fileBytes(QStringLiteral(QUILLBOX_TAHOMA_BOLD_SOURCE)), 64);
    const QRawFont ours = rawFont(fileBytes(QStringLiteral(":/quillbox/fonts/tahomabd.ttf")), 64);
    for (char32_t c : typedCharacters()) {
        const QString text = QString::fromUcs4(&c, 1);
        const QList<quint32> glyphs = wine.glyphIndexesForString(text);
        if (glyphs.isEmpty() || glyphs.front() == 0)
            continue;
        const int64_t before = glyphInk(wine, glyphs.front());
        const int64_t after = glyphInk(ours, ours.glyphIndexesForString(text).front());
        EXPECT_GE(double(after), 1.25 * double(before))
            << "U+" << std::hex << uint32_t(c) << std::dec << ": " << before << " -> " << after;
    }
}

TEST(BoldText, MeasuresTextAsWinesBoldFaceDid)
{
    // Widths measured with Wine's Tahoma Bold, kerning included ("AV", "Ty",
    // "Wa"): every layout of captions and credits depends on them.
    const struct {
        const char* text;
        int32_t points;
        int32_t width, height;
    } cases[] = {
        {"Мастер создания обложек", 20, 372, 27},
        {"Загрузка изображения", 16, 252, 22},
        {"Quillbox 1.0", 48, 387, 63},
        {"AVATAR Tyrone WAVE Wa", 48, 813, 63},
        {"Создано в Quillbox", 12, 155, 16},
        {"Создано в Quillbox", 8, 106, 11},
        {"Создано в Quillbox", 1, 10, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " at " << c.points << " pt");
        Surface s(1, 1);
        s.setFontBold(true);
        s.setFontSize(c.points);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(s.textWidth(text), c.width);
        EXPECT_EQ(s.textHeight(text), c.height);
    }
}
