/*
 * Writes, reads and lists files for the tests, compares surfaces and makes small pictures with
 * known pixels.
 */
#include "TestFiles.h"

#include "BmpReader.h"
#include "Messages.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <cstring>
#include <gtest/gtest.h>

namespace quill::test {

// A failed assertion leaves only this function; the calling test runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

bool samePixels(const Surface& a, const Surface& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    // Compares only the three bytes of each pixel, so anything stored after a row's last pixel is
    // ignored.
    for (int32_t y = 0; y < a.height(); ++y)
        if (std::memcmp(a.rowAddress(y), b.rowAddress(y), size_t(a.width()) * 3) != 0)
            return false;
    return true;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

QStringList entriesOf(const QString& folder)
{
    // Hidden and System also list dot files, pipes and dangling links, so leftovers show; sorting
    // by name fixes the order.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

uint8_t patternByte(int32_t x, int32_t y, int channel)
{
    // Wraps modulo 256: x = 7, y = 0, channel 0 gives 260, stored as 4.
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

QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace quill::test
