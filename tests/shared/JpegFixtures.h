#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// JPEG files made by libjpeg's own compressor, and libjpeg's own decoding of
// them with default settings, for checking the program's decoder against.
namespace quill::test {

enum class JpegKind { Gray, YCbCr420, YCbCr444, Cmyk, Ycck };

struct JpegSpec {
    int width = 37;
    int height = 29;
    JpegKind kind = JpegKind::YCbCr420;
    bool progressive = false;
    // A progressive grayscale file with exactly this many scans (> 0).
    int grayScans = 0;
    int quality = 75;
    // Arithmetic instead of Huffman coding.
    bool arithmetic = false;
    // A restart marker after every this many MCU rows (0: none).
    int restartRows = 0;
};

QByteArray makeJpeg(const JpegSpec& spec);

// The bytes the test source image holds at (x, y) in channel c.
uint8_t sourceSample(int x, int y, int c);

struct ReferenceImage {
    bool ok = false;
    int width = 0;
    int height = 0;
    int components = 0; // 1 gray, 3 RGB, 4 CMYK as stored
    std::vector<uint8_t> samples;
};

// Plain libjpeg: jpeg_mem_src, jpeg_read_header, default settings,
// jpeg_start_decompress, jpeg_read_scanlines, jpeg_finish_decompress.
ReferenceImage referenceDecode(const QByteArray& jpeg);

// The offset of the first frame header (baseline, extended or progressive
// SOF marker), or -1.
int findFrameHeader(const QByteArray& jpeg);
// The offset of the first scan header (SOS marker), or -1.
int findScanHeader(const QByteArray& jpeg);

// Each component's sampling factors in the first frame header, as "HxV"
// joined by blanks: "2x2 1x1 1x1" is 4:2:0, "1x1 1x1 1x1" is 4:4:4. Empty
// when the file holds no whole frame header.
QString samplingFactors(const QByteArray& jpeg);

} // namespace quill::test
