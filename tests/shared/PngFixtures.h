#pragma once

#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

namespace quill::test {

// A PNG written byte by byte, so that every colour type, bit depth and
// transparency chunk is exactly as asked (encoders choose their own).
struct PngSpec {
    int width = 37;
    int height = 23;
    int colourType = 2; // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    // A tRNS chunk: the colour of pixel (0, 0) as the key for grey and RGB,
    // alpha values across the whole range for a palette.
    bool transparencyChunk = false;
    // Image data is split into IDAT chunks of at most this many bytes.
    int idatChunkBytes = 1 << 20;
};

// Every colour type at every bit depth it allows, with and without tRNS
// where it may have one, interlaced and not, at the spec's other settings.
std::vector<PngSpec> everyKindOfPng(const PngSpec& base = {});

// Its kind in words, such as "colour type 3, 4 bits, tRNS, interlaced".
std::string describePng(const PngSpec& spec);

// The samples are patterned from their position; every fifth pixel (x + y a
// multiple of 5) repeats pixel (0, 0), so that a tRNS key matches it, and in
// 16-bit pictures every pixel with x + y = 1 modulo 5 differs from pixel (0, 0)
// only in the low byte of its first sample. Alpha samples cover both sides
// of half.
QByteArray makePng(const PngSpec& spec);

// A grey 8-bit PNG of that size whose every pixel is black: about a
// thousandth of its pixels' bytes, compressed as it is written.
QByteArray makeBlackPng(int width, int height);

// A chunk of a PNG: length, type, data and checksum.
QByteArray pngChunk(const char type[4], const QByteArray& data);

// A zlib stream of `count` zero bytes, made a megabyte at a time: about a
// thousandth of their size.
QByteArray zlibOfZeros(qint64 count);

// The PNG with `first` right after its header chunk and `last` right before
// its end chunk: ancillary chunks where decoders read them before and after
// the image data.
QByteArray withChunks(const QByteArray& png, const QByteArray& first, const QByteArray& last = {});

} // namespace quill::test
