#include "CoverJpegWriter.h"

#include "JpegErrorJump.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <new>

namespace quill {
namespace {

// The whole compression into memory that libjpeg allocates; false when it
// failed. A guard for JpegErrorJump: it holds nothing with a destructor.
bool guardedCompress(jpeg_compress_struct* cinfo, JpegErrorJump* errors, const Surface& surface,
                     int quality, unsigned char** buffer, unsigned long* size)
{
    if (setjmp(errors->escape))
        return false;
    jpeg_create_compress(cinfo);
    jpeg_mem_dest(cinfo, buffer, size);
    cinfo->image_width = JDIMENSION(surface.width());
    cinfo->image_height = JDIMENSION(surface.height());
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_EXT_BGR; // the surface's own byte order
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(surface.rowAddress(int32_t(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

} // namespace

QByteArray encodeJpeg(const Surface& surface, int quality)
{
    jpeg_compress_struct cinfo;
    JpegErrorJump errors;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&errors, 0, sizeof errors);
    cinfo.err = jpegErrorJump(errors);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool done = guardedCompress(&cinfo, &errors, surface, quality, &buffer, &size);
    jpeg_destroy_compress(&cinfo);
    if (!done) {
        std::free(buffer);
        // With sizes checked beforehand, what remains is memory running out.
        throw std::bad_alloc();
    }
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}

} // namespace quill
