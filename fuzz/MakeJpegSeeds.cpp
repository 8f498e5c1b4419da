// Writes the JPEG seeds of the picture-opening fuzz target into the folder
// given as the only argument: small files of every kind the decoder meets,
// made by libjpeg's own compressor.
#include "JpegFixtures.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

using namespace quill::test;

namespace {

// Codings the test fixtures do not make: arithmetic coding and restart
// markers, each a path of its own inside the decoder.
QByteArray makeVariant(bool arithmetic, unsigned restartRows)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 24;
    cinfo.image_height = 20;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 60, TRUE);
    cinfo.arith_code = arithmetic ? TRUE : FALSE;
    cinfo.restart_in_rows = int(restartRows);
    if (arithmetic)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(cinfo.image_width * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = sourceSample(int(i / 3), int(cinfo.next_scanline), int(i % 3));
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

} // namespace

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
        {"restart-markers.jpg", makeVariant(false, 1)},
        {"arithmetic-progressive.jpg", makeVariant(true, 0)},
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
