// Writes the JPEG seeds of the picture-opening fuzz target into the folder
// given as the only argument: small files of every kind the decoder meets,
// made by libjpeg's own compressor.
#include "JpegFixtures.h"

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
    const struct {
        const char* name;
        QByteArray bytes;
    } seeds[] = {
        {"baseline-420.jpg", makeJpeg({19, 13, JpegKind::YCbCr420})},
        {"baseline-444.jpg", makeJpeg({11, 9, JpegKind::YCbCr444})},
        {"progressive-420.jpg", makeJpeg({19, 13, JpegKind::YCbCr420, true})},
        {"gray.jpg", makeJpeg({17, 11, JpegKind::Gray})},
        {"progressive-gray-12-scans.jpg", makeJpeg({16, 8, JpegKind::Gray, true, 12})},
        {"cmyk.jpg", makeJpeg({9, 7, JpegKind::Cmyk})},
        {"ycck.jpg", makeJpeg({9, 7, JpegKind::Ycck})},
        {"restart-markers.jpg", makeJpeg({.width = 24, .height = 20, .restartRows = 1})},
        {"arithmetic-progressive.jpg",
         makeJpeg({.width = 24, .height = 20, .progressive = true, .arithmetic = true})},
    };
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder))
        return 1;
    for (const auto& seed : seeds) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(seed.name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.bytes) != seed.bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}
