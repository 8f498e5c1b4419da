// Writes the seeds of the renderer's picture-opening fuzz target into the
// folder given as the only argument: PNGs of every colour type and bit
// depth, with and without tRNS, interlaced and not, one with ancillary
// chunks of every kind before and after its image data, a GIF of two frames,
// a TIFF of three strips, WebPs lossless and lossy, with alpha and without,
// and animated, and a one-pixel PBM.
#include "PngFixtures.h"
#include "TiffFixtures.h"
#include "WebpFixtures.h"

#include <QDir>
#include <QFile>
#include <cstdio>

using namespace quill::test;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    QList<QPair<QString, QByteArray>> seeds;
    for (const PngSpec& spec : everyKindOfPng({.width = 9, .height = 7, .idatChunkBytes = 40})) {
        QString name = QString::fromStdString(describePng(spec)) + QStringLiteral(".png");
        seeds.append({name.replace(QLatin1String(", "), QLatin1String("-")).replace(' ', '-'),
                      makePng(spec)});
    }
    // Text, compressed text in both kinds, a colour profile, Exif and a chunk
    // of no known kind around the image data of a picture with a tRNS key.
    const QByteArray ancillary =
        pngChunk("tEXt", QByteArray("Title\0Cover", 11)) +
        pngChunk("zTXt", QByteArray("Comment\0\0", 9) + zlibOfZeros(64)) +
        pngChunk("iTXt", QByteArray("Comment\0\1\0en\0\0", 14) + zlibOfZeros(64)) +
        pngChunk("iCCP", QByteArray("Profile\0\0", 9) + zlibOfZeros(64)) +
        pngChunk("eXIf", QByteArray("MM\0*\0\0\0\x08\0\0", 10)) + pngChunk("quIl", "ours");
    seeds.append(
        {QStringLiteral("ancillary-chunks.png"),
         withChunks(
             makePng({.width = 9, .height = 7, .transparencyChunk = true, .idatChunkBytes = 40}),
             ancillary, ancillary)});
    // Two frames of one pixel each from a two-colour table, the second
    // restoring what was under it.
    const QByteArray frame("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00", 15);
    seeds.append({QStringLiteral("two-frames.gif"),
                  QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\xFF", 19) +
                      QByteArray("\x21\xF9\x04\x0C\x0A\x00\x00\x00", 8) + frame + frame + ";"});
    seeds.append({QStringLiteral("three-strips.tif"),
                  makeTiff({.width = 5, .height = 7, .rowsPerStrip = 3})});
    QImage pattern(9, 7, QImage::Format_ARGB32);
    for (int y = 0; y < pattern.height(); ++y)
        for (int x = 0; x < pattern.width(); ++x)
            pattern.setPixel(x, y, qRgba(30 * x, 255 - 30 * y, 90, (40 * (x + y)) % 256));
    seeds.append({QStringLiteral("lossless-alpha.webp"), makeWebp(pattern)});
    seeds.append({QStringLiteral("lossy-alpha.webp"), makeWebp(pattern, 60)});
    seeds.append(
        {QStringLiteral("lossless.webp"), makeWebp(pattern.convertToFormat(QImage::Format_RGB32))});
    seeds.append({QStringLiteral("lossy.webp"),
                  makeWebp(pattern.convertToFormat(QImage::Format_RGB32), 60)});
    seeds.append({QStringLiteral("animated.webp"), animatedWebpClaiming(20, 20)});
    seeds.append({QStringLiteral("one-pixel.pbm"), QByteArray("P1\n1 1\n1")});

    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder))
        return 1;
    for (const auto& [name, bytes] : seeds) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}
