#include "JpegDecoder.h"

#include "DecodingBudget.h"
#include "Failure.h"
#include "ImageMemory.h"
#include "JpegErrorJump.h"
#include "Messages.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jerror.h>
#include <jpeglib.h>
#include <vector>

namespace quill {
namespace {

// ---- libjpeg glue -------------------------------------------------------
// Fatal errors jump back into the guard functions below (JpegErrorJump.h).

using ErrorManager = JpegErrorJump;

// Warnings (corrupt data, premature end) are ignored: decoding goes on.
void onMessage(j_common_ptr, int) {}

// Hands libjpeg the whole file at once; whenever it asks for more, the data
// has run out and it gets an end-of-image marker, as often as it asks.
struct MemorySource {
    jpeg_source_mgr pub;
};

const JOCTET FakeEndOfImage[2] = {0xFF, JPEG_EOI};

void sourceInit(j_decompress_ptr) {}

boolean sourceFill(j_decompress_ptr cinfo)
{
    cinfo->src->next_input_byte = FakeEndOfImage;
    cinfo->src->bytes_in_buffer = sizeof FakeEndOfImage;
    return TRUE;
}

void sourceSkip(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    while (static_cast<unsigned long>(count) > src->bytes_in_buffer) {
        count -= static_cast<long>(src->bytes_in_buffer);
        sourceFill(cinfo);
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

void sourceTerm(j_decompress_ptr) {}

// Ends a file that keeps adding scans: called by libjpeg while it reads input.
void watchScans(j_common_ptr cinfo)
{
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > MaxJpegScans)
        cinfo->err->error_exit(cinfo);
}

// Each guard runs one libjpeg call and reports false when it failed.
bool guardedCreate(j_decompress_ptr cinfo, ErrorManager* errors)
{
    if (setjmp(errors->escape))
        return false;
    jpeg_create_decompress(cinfo);
    return true;
}

bool guardedReadHeader(j_decompress_ptr cinfo, ErrorManager* errors)
{
    if (setjmp(errors->escape))
        return false;
    return jpeg_read_header(cinfo, TRUE) == JPEG_HEADER_OK;
}

bool guardedStart(j_decompress_ptr cinfo, ErrorManager* errors)
{
    if (setjmp(errors->escape))
        return false;
    return jpeg_start_decompress(cinfo) == TRUE;
}

// Reads as many of `count` rows as libjpeg gives at once (at least one).
bool guardedReadRows(j_decompress_ptr cinfo, ErrorManager* errors, JSAMPARRAY rows,
                     JDIMENSION count, JDIMENSION* read)
{
    if (setjmp(errors->escape))
        return false;
    *read = jpeg_read_scanlines(cinfo, rows, count);
    return *read > 0;
}

bool guardedFinish(j_decompress_ptr cinfo, ErrorManager* errors)
{
    if (setjmp(errors->escape))
        return false;
    return jpeg_finish_decompress(cinfo) == TRUE;
}

// Owns one decompressor for the length of an attempt.
class Decompressor {
public:
    explicit Decompressor(const QByteArray& data)
    {
        std::memset(&cinfo_, 0, sizeof cinfo_);
        std::memset(&errors_, 0, sizeof errors_);
        std::memset(&source_, 0, sizeof source_);
        std::memset(&progress_, 0, sizeof progress_);
        cinfo_.err = jpegErrorJump(errors_);
        errors_.pub.emit_message = onMessage;
        source_.pub.init_source = sourceInit;
        source_.pub.fill_input_buffer = sourceFill;
        source_.pub.skip_input_data = sourceSkip;
        source_.pub.resync_to_restart = jpeg_resync_to_restart;
        source_.pub.term_source = sourceTerm;
        source_.pub.next_input_byte = reinterpret_cast<const JOCTET*>(data.constData());
        source_.pub.bytes_in_buffer = static_cast<size_t>(data.size());
        progress_.progress_monitor = watchScans;
    }
    ~Decompressor() { jpeg_destroy_decompress(&cinfo_); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    bool create()
    {
        if (!guardedCreate(&cinfo_, &errors_))
            return false;
        cinfo_.src = &source_.pub;
        cinfo_.progress = &progress_;
        return true;
    }
    bool readHeader() { return guardedReadHeader(&cinfo_, &errors_); }
    // Past this libjpeg asks for a backing store for its whole-image
    // buffers, which it does not have, and fails.
    void limitMemory(qint64 bytes) { cinfo_.mem->max_memory_to_use = static_cast<long>(bytes); }
    // Colour files come out as rows of blue, green, red, straight into the
    // picture; grayscale too, each gray level three times. CMYK and YCCK keep
    // libjpeg's own output, converted by us.
    void askForBlueGreenRed()
    {
        const J_COLOR_SPACE stored = cinfo_.jpeg_color_space;
        if (stored == JCS_GRAYSCALE || stored == JCS_YCbCr || stored == JCS_RGB)
            cinfo_.out_color_space = JCS_EXT_BGR;
    }
    bool start() { return guardedStart(&cinfo_, &errors_); }
    bool readRows(JSAMPARRAY rows, JDIMENSION count, JDIMENSION* read)
    {
        return guardedReadRows(&cinfo_, &errors_, rows, count, read);
    }
    bool finish() { return guardedFinish(&cinfo_, &errors_); }

    const jpeg_decompress_struct& info() const { return cinfo_; }
    // The last fatal error was running out of the memory allowed.
    bool ranOutOfMemory() const
    {
        return errors_.pub.msg_code == JERR_NO_BACKING_STORE ||
               errors_.pub.msg_code == JERR_OUT_OF_MEMORY;
    }

private:
    jpeg_decompress_struct cinfo_;
    ErrorManager errors_;
    MemorySource source_;
    jpeg_progress_mgr progress_;
};

// ---- memory ---------------------------------------------------------------

constexpr qint64 CoefficientBlockBytes = DCTSIZE2 * qint64(sizeof(JCOEF));
// Sample rows that libjpeg keeps for each component while it decodes (its
// main buffer's row groups with their context, the upsampler's rows), with
// room to spare; its tables and state, and the picture's memory rounded up
// to whole huge pages.
constexpr qint64 WorkRowsPerComponent = 32;
constexpr qint64 DecoderOwnBytes = qint64(4) << 20;

qint64 roundedUp(qint64 value, qint64 step)
{
    return (value + step - 1) / step * step;
}

// What decoding keeps besides the picture (decodeJpeg), from the headers
// that jpeg_read_header has read: the frame's and the first scan's.
qint64 workBytes(const jpeg_decompress_struct& info)
{
    // As libjpeg decides whether it needs whole-image coefficient buffers.
    const bool multiScan = info.progressive_mode || info.comps_in_scan < info.num_components;
    qint64 bytes = DecoderOwnBytes;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const qint64 blocksWide = roundedUp(component.width_in_blocks, component.h_samp_factor);
        const qint64 blocksHigh = roundedUp(component.height_in_blocks, component.v_samp_factor);
        bytes += WorkRowsPerComponent * blocksWide * DCTSIZE;
        if (multiScan)
            bytes += blocksWide * blocksHigh * CoefficientBlockBytes;
    }
    return bytes;
}

// ---- pixel conversion into rows of blue, green, red -----------------------

// libjpeg hands CMYK over as stored; files with four components store it
// inverted (0 = full ink), so each channel is its value scaled by K.
void storeInvertedCmyk(const JSAMPLE* in, uint8_t* out, int32_t width)
{
    for (int32_t x = 0; x < width; ++x, in += 4, out += 3) {
        const unsigned k = in[3];
        out[0] = uint8_t(in[2] * k / 255);
        out[1] = uint8_t(in[1] * k / 255);
        out[2] = uint8_t(in[0] * k / 255);
    }
}

bool givesBlueGreenRed(const jpeg_decompress_struct& info)
{
    return info.out_color_space == JCS_EXT_BGR && info.output_components == 3;
}

bool givesCmyk(const jpeg_decompress_struct& info)
{
    return info.out_color_space == JCS_CMYK && info.output_components == 4;
}

// Every row of the picture, straight from libjpeg.
bool readBlueGreenRed(Decompressor& jpeg, QImage& picture)
{
    const auto height = JDIMENSION(picture.height());
    std::vector<JSAMPROW> rows(height);
    for (JDIMENSION y = 0; y < height; ++y)
        rows[y] = picture.scanLine(int(y));
    for (JDIMENSION y = 0; y < height;) {
        JDIMENSION read = 0;
        if (!jpeg.readRows(rows.data() + y, height - y, &read))
            return false;
        y += read;
    }
    return true;
}

// Every row through one row of CMYK samples.
bool readCmyk(Decompressor& jpeg, QImage& picture)
{
    std::vector<JSAMPLE> samples(size_t(picture.width()) * 4);
    JSAMPROW row = samples.data();
    for (int y = 0; y < picture.height(); ++y) {
        JDIMENSION read = 0;
        if (!jpeg.readRows(&row, 1, &read))
            return false;
        storeInvertedCmyk(samples.data(), picture.scanLine(y), picture.width());
    }
    return true;
}

} // namespace

std::optional<Surface> decodeJpeg(const QByteArray& data)
{
    Decompressor jpeg(data);
    if (!jpeg.create() || !jpeg.readHeader())
        return std::nullopt;

    // Full size: the output has the frame's dimensions. Guarded before
    // libjpeg allocates anything for the whole image.
    const qint64 frameWidth = jpeg.info().image_width, frameHeight = jpeg.info().image_height;
    checkBitmapSize(frameWidth, frameHeight);
    checkDecodingMemory(frameWidth, frameHeight, workBytes(jpeg.info()));
    jpeg.limitMemory(decodingAllowanceBytes(bitmapStorageBytes(frameWidth, frameHeight)));

    jpeg.askForBlueGreenRed();
    if (!jpeg.start()) {
        if (jpeg.ranOutOfMemory())
            throw Failure(msg::bitmapTooLarge(jpeg.info().image_width, jpeg.info().image_height));
        return std::nullopt;
    }
    const bool blueGreenRed = givesBlueGreenRed(jpeg.info());
    if (!blueGreenRed && !givesCmyk(jpeg.info()))
        return std::nullopt;

    const auto width = static_cast<int32_t>(jpeg.info().output_width);
    const auto height = static_cast<int32_t>(jpeg.info().output_height);
    // Every pixel is written below: filling the picture white first, as a new
    // Surface is, would double the time a tiny file can make us spend.
    QImage picture = newBitmapImage(width, height);
    const BackingAhead backing(picture);
    const size_t pixelBytes = size_t(width) * 3;
    const size_t padding = size_t(picture.bytesPerLine()) - pixelBytes;
    if (padding > 0) {
        for (int32_t y = 0; y < height; ++y)
            std::memset(picture.scanLine(y) + pixelBytes, 0, padding);
    }
    if (!(blueGreenRed ? readBlueGreenRed(jpeg, picture) : readCmyk(jpeg, picture)))
        return std::nullopt;
    if (!jpeg.finish())
        return std::nullopt;
    return Surface::fromImage(picture);
}

} // namespace quill
