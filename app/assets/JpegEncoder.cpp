#include "JpegEncoder.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace quill {

QByteArray encodeJpeg(const Surface& surface, int quality)
{
    // Only our own pictures pass through here, so a libjpeg failure is a
    // programming error and the library's default handler (exit) stands.
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(surface.width());
    cinfo.image_height = JDIMENSION(surface.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR; // the surface's own byte order
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(surface.rowAddress(int32_t(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

} // namespace quill
