/*
 * Makes repeatable JPEG files with libjpeg, decodes files with libjpeg for reference, and finds
 * headers in their bytes. The samples that makeJpeg compresses come from sourceSample, so the
 * input of any fixture can be computed again. The two directions treat errors differently: a
 * failed encoding aborts the process, while a failed decoding jumps back into decodeInto and shows
 * as a false `ok`. The header functions share one byte search and work on offsets from the
 * marker's 0xFF.
 */
#include "JpegFixtures.h"

#include <QStringList>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>

namespace quill::test {
namespace {

// The compressor only ever sees valid fixtures: a failure is a broken test.
void encoderFailed(j_common_ptr cinfo)
{
    (*cinfo->err->output_message)(cinfo);
    // libjpeg expects error_exit not to return.
    std::abort();
}

// `pub` must stay the first member: libjpeg is given its address, and referenceFailed casts that
// pointer back to the whole struct.
struct ReferenceErrors {
    jpeg_error_mgr pub;
    std::jmp_buf escape;
};

void referenceFailed(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ReferenceErrors*>(cinfo->err)->escape, 1);
}

void quiet(j_common_ptr) {}

// No object with a destructor is created in this frame, so the jump back
// from libjpeg skips nothing.
bool decodeInto(const unsigned char* data, unsigned long size, ReferenceImage* out)
{
    jpeg_decompress_struct cinfo;
    ReferenceErrors errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = referenceFailed;
    errors.pub.output_message = quiet;
    // An error in the libjpeg calls below returns here with 1. The decompressor's memory is
    // released, and `out` keeps whatever was filled in before the error.
    if (setjmp(errors.escape)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    out->width = int(cinfo.output_width);
    out->height = int(cinfo.output_height);
    out->components = cinfo.output_components;
    // Rows are packed without padding: 10 pixels of 3 components take 30 bytes.
    const size_t stride = size_t(out->width) * size_t(out->components);
    out->samples.resize(stride * size_t(out->height));
    // jpeg_read_scanlines advances output_scanline, which moves the row pointer and ends the loop.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->samples.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// DC first, then every AC coefficient on its own at half precision, then
// refinements until the count is reached.
std::vector<jpeg_scan_info> grayScanScript(int scans)
{
    // One DC scan, up to 63 first AC scans and up to 63 refinements allow 1 to 127 scans; any
    // other count aborts. For 100 scans there are 1 + 63 + 36, so the last 27 coefficients stay at
    // half precision.
    std::vector<jpeg_scan_info> script;
    script.push_back({1, {0, 0, 0, 0}, 0, 0, 0, 0});
    for (int k = 1; k <= 63 && int(script.size()) < scans; ++k)
        script.push_back({1, {0, 0, 0, 0}, k, k, 0, 1});
    for (int k = 1; k <= 63 && int(script.size()) < scans; ++k)
        script.push_back({1, {0, 0, 0, 0}, k, k, 1, 0});
    if (int(script.size()) != scans)
        std::abort();
    return script;
}

} // namespace

uint8_t sourceSample(int x, int y, int c)
{
    // A smooth ramp with a fine texture, so that subsampling and upsampling
    // make a difference.
    const unsigned ramp = unsigned(x * 5 + y * 3 + c * 60);
    // The product wraps at 32 bits and the shift keeps its top 5 bits, so the texture is 0 to 31
    // and adds at most 93.
    const unsigned texture = (unsigned(x * 31 + y * 17 + c * 7) * 2654435761u) >> 27;
    return uint8_t(ramp + texture * 3);
}

QByteArray makeJpeg(const JpegSpec& spec)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    errors.error_exit = encoderFailed;
    jpeg_create_compress(&cinfo);

    // Starting from null, libjpeg allocates the buffer and grows it as needed; it stays the
    // caller's to free, even after the compressor is destroyed.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    int components = 3;
    cinfo.image_width = JDIMENSION(spec.width);
    cinfo.image_height = JDIMENSION(spec.height);
    switch (spec.kind) {
    case JpegKind::Gray:
        components = 1;
        cinfo.in_color_space = JCS_GRAYSCALE;
        break;
    case JpegKind::YCbCr420:
    case JpegKind::YCbCr444:
        cinfo.in_color_space = JCS_RGB;
        break;
    case JpegKind::Cmyk:
    case JpegKind::Ycck:
        components = 4;
        cinfo.in_color_space = JCS_CMYK;
        break;
    }
    cinfo.input_components = components;
    // Must follow in_color_space, which it reads, and precede the settings below, which it would
    // overwrite. For RGB input it chooses YCbCr with 2x2 luma factors, so the 4:2:0 kind needs
    // nothing more.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, spec.quality, TRUE);
    if (spec.kind == JpegKind::Ycck)
        jpeg_set_colorspace(&cinfo, JCS_YCCK);
    // With luma at 1x1 like the chroma components, nothing is subsampled.
    if (spec.kind == JpegKind::YCbCr444)
        cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
    cinfo.arith_code = spec.arithmetic ? TRUE : FALSE;
    cinfo.restart_in_rows = spec.restartRows;

    // Declared out here because cinfo keeps a pointer into it until compression finishes. The
    // script names component 0 alone, so it suits grayscale pictures, and it takes precedence over
    // `progressive`.
    std::vector<jpeg_scan_info> script;
    if (spec.grayScans > 0) {
        script = grayScanScript(spec.grayScans);
        cinfo.scan_info = script.data();
        cinfo.num_scans = int(script.size());
    } else if (spec.progressive) {
        jpeg_simple_progression(&cinfo);
    }

    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(size_t(spec.width) * size_t(components));
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < spec.width; ++x)
            for (int c = 0; c < components; ++c)
                row[size_t(x * components + c)] = sourceSample(x, y, c);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(size));
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return bytes;
}

ReferenceImage referenceDecode(const QByteArray& jpeg)
{
    ReferenceImage image;
    image.ok = decodeInto(reinterpret_cast<const unsigned char*>(jpeg.constData()),
                          static_cast<unsigned long>(jpeg.size()), &image);
    return image;
}

namespace {

template <typename Match> int findMarker(const QByteArray& jpeg, Match match)
{
    // Gives the offset of the first match's 0xFF, or -1. The bound leaves room for the code byte,
    // so empty input is fine.
    for (int i = 0; i + 1 < jpeg.size(); ++i)
        if (uint8_t(jpeg[i]) == 0xFF && match(uint8_t(jpeg[i + 1])))
            return i;
    return -1;
}

} // namespace

int findFrameHeader(const QByteArray& jpeg)
{
    // These are the baseline, extended and progressive frames with Huffman coding;
    // arithmetic-coded frames have other codes and are not found.
    return findMarker(jpeg, [](uint8_t code) { return code >= 0xC0 && code <= 0xC2; });
}

int findScanHeader(const QByteArray& jpeg)
{
    return findMarker(jpeg, [](uint8_t code) { return code == 0xDA; });
}

QString samplingFactors(const QByteArray& jpeg)
{
    // After the marker: length (2), precision (1), height (2), width (2),
    // the count of components (1), then id, factors and table for each.
    const int frame = findFrameHeader(jpeg);
    if (frame < 0 || frame + 10 > jpeg.size())
        return QString();
    const int components = uint8_t(jpeg[frame + 9]);
    // Three components need 10 + 9 = 19 bytes from the marker on; a header cut short gives a null
    // string.
    if (frame + 10 + 3 * components > jpeg.size())
        return QString();
    QStringList factors;
    for (int i = 0; i < components; ++i) {
        // The + 1 skips the component's id. The high half is the horizontal factor, so 0x21 reads
        // as "2x1", and a 4:2:0 file gives "2x2 1x1 1x1".
        const uint8_t both = uint8_t(jpeg[frame + 10 + 3 * i + 1]);
        factors << QStringLiteral("%1x%2").arg(both >> 4).arg(both & 0x0F);
    }
    return factors.join(QLatin1Char(' '));
}

} // namespace quill::test
