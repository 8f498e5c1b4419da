/*
 * Makes test pictures and files and compares results with what was expected. The patterns are
 * computed from pixel coordinates alone, so a test can work out any expected value again without
 * stored pictures. Surfaces are compared by wrapping them as PixelRows, which lets other sources
 * of rows go through the same comparison. Pixels in a Surface are 3 bytes in the order blue,
 * green, red, and the loops here rely on that.
 */
#include "TestFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace quill::test {

// Returns void because the ASSERT macros need it. They leave only this function, so after a
// failure the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

Surface keyedByHand(const QImage& image, ColorRef transparent)
{
    // ARGB32 is not premultiplied, so a half transparent pixel still has its full colour and can
    // be copied without dividing by alpha.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Surface picture(argb.width(), argb.height());
    for (int y = 0; y < argb.height(); ++y) {
        uint8_t* out = picture.rowAddress(y);
        for (int x = 0; x < argb.width(); ++x, out += 3) {
            const QRgb pixel = argb.pixel(x, y);
            // Alpha 127 takes the transparent colour, 128 keeps the pixel's own.
            const bool clear = qAlpha(pixel) < 128;
            out[0] = clear ? blueOf(transparent) : uint8_t(qBlue(pixel));
            out[1] = clear ? greenOf(transparent) : uint8_t(qGreen(pixel));
            out[2] = clear ? redOf(transparent) : uint8_t(qRed(pixel));
        }
    }
    return picture;
}

::testing::AssertionResult samePixels(const PixelRows& actual, const PixelRows& expected)
{
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure()
               << "size " << actual.width << "x" << actual.height << ", expected " << expected.width
               << "x" << expected.height;
    // Pictures of no pixels are equal once their sizes match; returning here means row is not
    // called and may be unset.
    if (actual.width <= 0 || actual.height <= 0)
        return ::testing::AssertionSuccess();
    int64_t differing = 0;
    ::testing::Message first;
    for (int32_t y = 0; y < actual.height; ++y) {
        const uint8_t* a = actual.row(y);
        const uint8_t* e = expected.row(y);
        // Equal rows are passed over in one comparison; only a row that differs is walked pixel by
        // pixel.
        if (std::memcmp(a, e, size_t(actual.width) * 3) == 0)
            continue;
        for (int32_t x = 0; x < actual.width; ++x) {
            const uint8_t* p = a + 3 * x;
            const uint8_t* q = e + 3 * x;
            if (std::memcmp(p, q, 3) == 0)
                continue;
            // The count goes on over the whole picture, but only the first difference is written
            // out.
            if (differing++ == 0)
                first << "(" << x << ", " << y << ") is BGR " << int(p[0]) << " " << int(p[1])
                      << " " << int(p[2]) << ", expected " << int(q[0]) << " " << int(q[1]) << " "
                      << int(q[2]);
        }
    }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differing << " pixels differ, first " << first;
}

::testing::AssertionResult samePixels(const Surface& actual, const Surface& expected)
{
    const auto rowsOf = [](const Surface& s) {
        // The row function refers to the surface rather than copying it, so the surface has to
        // outlive the PixelRows, as both do during this call.
        return PixelRows{s.width(), s.height(), [&s](int32_t y) { return s.rowAddress(y); }};
    };
    return samePixels(rowsOf(actual), rowsOf(expected));
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QStringList entriesOf(const QString& folder)
{
    // Sorted by name, so a test can compare the list with a fixed one. QDir::System brings in
    // FIFOs, device nodes and broken links, which Qt otherwise leaves out.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString deviceNode(const QString& folder, const char* name, unsigned minor)
{
    // Making a device node takes root's privileges on Linux.
    if (geteuid() != 0)
        return QStringLiteral("/dev/") + QLatin1String(name);
    const QString path = folder + QLatin1Char('/') + QLatin1String(name);
    // A failed mknod fails the test but does not stop it; the path is returned all the same.
    EXPECT_EQ(mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, minor)), 0)
        << "mknod " << path.toStdString() << ": " << strerror(errno);
    return path;
}

uint8_t patternByte(int32_t x, int32_t y, int channel)
{
    // The sum wraps at 256: x 6, y 3, channel 2 gives 222 + 33 + 170 + 1 = 426, stored as 170.
    return uint8_t(x * 37 + y * 11 + channel * 85 + 1);
}

Surface patternSurface(int32_t width, int32_t height)
{
    Surface s(width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                s.rowAddress(y)[3 * x + c] = patternByte(x, y, c);
    return s;
}

Surface keyedPatternPicture(int32_t width, int32_t height, ColorRef transparent)
{
    Surface s(width, height);
    auto set = [&](int32_t x, int32_t y, ColorRef color) {
        uint8_t* p = s.rowAddress(y) + 3 * x;
        p[0] = blueOf(color);
        p[1] = greenOf(color);
        p[2] = redOf(color);
    };
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            set(x, y,
                makeColorRef(uint8_t(x * 7 + y * 3), uint8_t(x * y + 11), uint8_t(x + 2 * y)));
            // In a picture of 40 x 40 this covers columns 10 to 19 of rows 20 to 29.
            const bool block =
                x >= width / 4 && x < width / 2 && y >= height / 2 && y < height / 2 + height / 4;
            // Columns 3, 10, 17 and so on, in rows 0, 5, 10 and so on.
            const bool scattered = y % 5 == 0 && x % 7 == 3;
            if (block || scattered)
                set(x, y, transparent);
        }
    }
    // The bottom row keeps a transparent stretch so the reflection's first
    // row shows what lies under the picture there.
    for (int32_t x = 0; x < width / 8; ++x)
        set(x, height - 1, transparent);
    return s;
}

QImage imageOfRows(const RgbaRows& rows)
{
    if (rows.width() <= 0 || rows.height() <= 0)
        return QImage();
    QImage image(rows.width(), rows.height(), QImage::Format_RGBA8888);
    // Each row is written straight into the image's own line, so the format chosen above has to
    // match the bytes that readRow delivers.
    for (int32_t y = 0; y < rows.height(); ++y)
        rows.readRow(y, image.scanLine(y));
    return image;
}

QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    return encoded(image, "PNG");
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A format that Qt cannot write fails the test here, and the caller still receives whatever
    // bytes were written.
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

} // namespace quill::test
