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
                     int quality, JpegColorSampling sampling, unsigned char** buffer,
                     unsigned long* size)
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
    // Luma's factors against the two chroma components' 1 × 1.
    const int lumaFactor = sampling == JpegColorSampling::Full ? 1 : 2;
    cinfo->comp_info[0].h_samp_factor = lumaFactor;
    cinfo->comp_info[0].v_samp_factor = lumaFactor;
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(surface.rowAddress(int32_t(cinfo->next_scanline)));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

} // namespace

JpegColorSampling jpegColorSamplingFor(int quality)
{
    return quality >= FullColorJpegQuality ? JpegColorSampling::Full : JpegColorSampling::Halved;
}

QByteArray encodeJpeg(const Surface& surface, int quality)
{
    return encodeJpeg(surface, quality, jpegColorSamplingFor(quality));
}

QByteArray encodeJpeg(const Surface& surface, int quality, JpegColorSampling sampling)
{
    jpeg_compress_struct cinfo;
    JpegErrorJump errors;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&errors, 0, sizeof errors);
    cinfo.err = jpegErrorJump(errors);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool done = guardedCompress(&cinfo, &errors, surface, quality, sampling, &buffer, &size);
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
