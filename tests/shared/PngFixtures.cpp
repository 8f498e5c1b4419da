/*
 * Builds PNG files in memory, using zlib for compression and checksums only. In makePng, sampleAt
 * chooses each sample, packedRow packs a row behind its filter byte, rawImageData puts the rows in
 * plain or interlaced order, and compressed makes the zlib stream that is cut into IDAT chunks.
 * The tRNS key and the pixels meant to match it both come from patternedSample at (0, 0), so the
 * two must change together. zlibOfZeros and makeBlackPng feed deflate piece by piece and never
 * hold the raw data whole.
 */
#include "PngFixtures.h"

#include <QtEndian>
#include <algorithm>
#include <vector>
#include <zlib.h>

namespace quill::test {
namespace {

int channelsOf(int colourType)
{
    switch (colourType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

void appendBigEndian32(QByteArray& bytes, uint32_t value)
{
    char raw[4];
    qToBigEndian(value, raw);
    bytes.append(raw, 4);
}

// A sample of `bits` bits, spread over the whole range; alpha (the last
// channel of types 4 and 6) dwells near half.
uint32_t patternedSample(const PngSpec& spec, int x, int y, int channel)
{
    const uint32_t most = (uint32_t(1) << spec.bitDepth) - 1;
    uint32_t mixed = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u ^ uint32_t(channel) * 97u;
    mixed ^= mixed >> 13;
    mixed *= 0x5bd1e995u;
    mixed ^= mixed >> 15;
    const bool alpha = (spec.colourType == 4 || spec.colourType == 6) &&
                       channel == channelsOf(spec.colourType) - 1;
    if (alpha && spec.bitDepth >= 8 && mixed % 3 != 0) {
        // Around 127.5 of 255: 16-bit values that round to 127 or to 128.
        const uint32_t half = spec.bitDepth == 16 ? 32768 : 128;
        // Adds 0 to 7, giving 124 to 131 at 8 bits and 32764 to 32771 at 16. Scaled down by 257,
        // 32767 rounds to 127 and 32768 to 128. Alphas whose mixed value is a multiple of 3 keep
        // the full range instead.
        return half - 4 + mixed % 8;
    }
    return mixed & most;
}

uint32_t sampleAt(const PngSpec& spec, int x, int y, int channel)
{
    if ((x + y) % 5 == 0)
        return patternedSample(spec, 0, 0, channel);
    if (spec.bitDepth == 16 && (x + y) % 5 == 1 && spec.colourType != 3) {
        const uint32_t key = patternedSample(spec, 0, 0, channel);
        // The high byte stays equal to the key's, so a decoder that reduces samples to 8 bits
        // before comparing them with the key would wrongly make this pixel transparent.
        return channel == 0 ? key ^ 0x00FF : key;
    }
    const uint32_t sample = patternedSample(spec, x, y, channel);
    // Palette indices stay within the palette.
    return spec.colourType == 3 ? sample % (1u << std::min(spec.bitDepth, 8)) : sample;
}

// One row of the pixels at columns first, first + step, ..., packed at the
// bit depth, most significant bits first, behind filter type 0.
QByteArray packedRow(const PngSpec& spec, int y, int first, int step)
{
    const int channels = channelsOf(spec.colourType);
    QByteArray row(1, '\0');
    uint32_t pending = 0;
    int pendingBits = 0;
    for (int x = first; x < spec.width; x += step) {
        for (int channel = 0; channel < channels; ++channel) {
            const uint32_t sample = sampleAt(spec, x, y, channel);
            if (spec.bitDepth == 16) {
                row.append(char(sample >> 8)).append(char(sample & 0xFF));
                continue;
            }
            pending = (pending << spec.bitDepth) | sample;
            pendingBits += spec.bitDepth;
            // The depths below 16 all divide 8, so the count reaches 8 exactly and no sample
            // straddles two bytes.
            if (pendingBits == 8) {
                row.append(char(pending));
                pending = 0;
                pendingBits = 0;
            }
        }
    }
    // Each row ends on a whole byte, its last bits moved to the top: 37 pixels of 1 bit fill four
    // bytes and leave 5 bits, which are shifted left by 3.
    if (pendingBits > 0)
        row.append(char(pending << (8 - pendingBits)));
    return row;
}

QByteArray rawImageData(const PngSpec& spec)
{
    if (!spec.interlaced) {
        QByteArray raw;
        for (int y = 0; y < spec.height; ++y)
            raw += packedRow(spec, y, 0, 1);
        return raw;
    }
    static constexpr int FirstColumn[7] = {0, 4, 0, 2, 0, 1, 0};
    static constexpr int ColumnStep[7] = {8, 8, 4, 4, 2, 2, 1};
    static constexpr int FirstRow[7] = {0, 0, 4, 0, 2, 0, 1};
    static constexpr int RowStep[7] = {8, 8, 8, 4, 4, 2, 2};
    QByteArray raw;
    for (int pass = 0; pass < 7; ++pass) {
        // In Adam7 interlacing a pass without columns adds nothing, yet packedRow would still
        // return a filter byte for each row. At width 4 the second pass, which starts at column 4,
        // is skipped here. A pass without rows needs no test, as its loop never runs.
        if (FirstColumn[pass] >= spec.width)
            continue;
        for (int y = FirstRow[pass]; y < spec.height; y += RowStep[pass])
            raw += packedRow(spec, y, FirstColumn[pass], ColumnStep[pass]);
    }
    return raw;
}

QByteArray compressed(const QByteArray& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<Bytef> out(size);
    compress2(out.data(), &size, reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()),
              6);
    return QByteArray(reinterpret_cast<const char*>(out.data()), qsizetype(size));
}

} // namespace

QByteArray pngChunk(const char type[4], const QByteArray& data)
{
    QByteArray chunk;
    // The length counts the data alone, while the checksum covers type and data. An empty chunk
    // therefore still takes 12 bytes.
    appendBigEndian32(chunk, uint32_t(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    chunk += typed;
    appendBigEndian32(chunk, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                                            uInt(typed.size()))));
    return chunk;
}

QByteArray zlibOfZeros(qint64 count)
{
    z_stream stream{};
    deflateInit(&stream, 9);
    const std::vector<Bytef> zeros(size_t(1) << 20, 0);
    std::vector<Bytef> out(size_t(1) << 16);
    QByteArray data;
    // The same megabyte of zeros is fed repeatedly: a count of 2500000 goes in as 1048576, 1048576
    // and 402848. A count of 0 still makes one turn, with Z_FINISH, and gives a complete stream of
    // no bytes.
    for (qint64 left = count;;) {
        const qint64 taken = std::min(left, qint64(zeros.size()));
        left -= taken;
        stream.next_in = const_cast<Bytef*>(zeros.data());
        stream.avail_in = uInt(taken);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer means that deflate may hold more, so it is called again until room
        // is left over. Only then has the whole piece been taken in and next_in may be reset.
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            data.append(reinterpret_cast<const char*>(out.data()),
                        qsizetype(out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
        if (left == 0)
            break;
    }
    deflateEnd(&stream);
    return data;
}

QByteArray withChunks(const QByteArray& png, const QByteArray& first, const QByteArray& last)
{
    // The signature and the header chunk come first; the end chunk is the
    // last 12 bytes.
    constexpr qsizetype HeaderEndsAt = 8 + 12 + 13;
    // The header ends at byte 33: 8 of signature, 12 of length, type and checksum, and 13 of data.
    // So first lands ahead of any palette. Both arguments must be whole chunks, such as pngChunk
    // makes, or be empty.
    return png.left(HeaderEndsAt) + first + png.mid(HeaderEndsAt, png.size() - HeaderEndsAt - 12) +
           last + png.right(12);
}

QByteArray makePng(const PngSpec& spec)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian32(header, uint32_t(spec.width));
    appendBigEndian32(header, uint32_t(spec.height));
    header.append(char(spec.bitDepth)).append(char(spec.colourType));
    header.append('\0').append('\0').append(char(spec.interlaced ? 1 : 0));
    png += pngChunk("IHDR", header);
    if (spec.colourType == 3) {
        const int entries = 1 << spec.bitDepth;
        QByteArray palette, alphas;
        for (int i = 0; i < entries; ++i) {
            palette.append(char(i * 53 + 7)).append(char(255 - i * 29)).append(char(i * 11));
            // Even entries alternate between 127 and 128, and odd ones are multiples of 67 modulo
            // 256: entries 0 to 5 get 127, 67, 128, 201, 127 and 79.
            alphas.append(char(i % 2 == 0 ? 127 + (i / 2) % 2 : i * 67));
        }
        png += pngChunk("PLTE", palette);
        // Fewer alphas than entries: the rest are opaque.
        if (spec.transparencyChunk)
            png += pngChunk("tRNS", alphas.left(std::max(1, entries - 1)));
    } else if (spec.transparencyChunk && (spec.colourType == 0 || spec.colourType == 2)) {
        QByteArray key;
        for (int channel = 0; channel < channelsOf(spec.colourType); ++channel) {
            // The key takes two bytes per channel at every bit depth, so a sample of 8 bits or
            // fewer has a zero high byte.
            const uint32_t sample = patternedSample(spec, 0, 0, channel);
            key.append(char(sample >> 8)).append(char(sample & 0xFF));
        }
        png += pngChunk("tRNS", key);
    }
    const QByteArray data = compressed(rawImageData(spec));
    // idatChunkBytes must be positive, since the loop advances by it. The last piece is as short
    // as the data left.
    for (qsizetype at = 0; at < data.size(); at += spec.idatChunkBytes)
        png += pngChunk("IDAT", data.mid(at, spec.idatChunkBytes));
    return png + pngChunk("IEND", QByteArray());
}

std::vector<PngSpec> everyKindOfPng(const PngSpec& base)
{
    const std::pair<int, std::vector<int>> depths[] = {
        {0, {1, 2, 4, 8, 16}}, {2, {8, 16}}, {3, {1, 2, 4, 8}}, {4, {8, 16}}, {6, {8, 16}}};
    // Types 0, 2 and 3 have 11 depths with four variants each, and types 4 and 6 have 4 depths
    // with two: 44 + 8 = 52 specs.
    std::vector<PngSpec> specs;
    for (const auto& [colourType, bits] : depths)
        for (const int bitDepth : bits)
            for (const bool interlaced : {false, true})
                for (const bool transparency : {false, true}) {
                    if (transparency && (colourType == 4 || colourType == 6))
                        continue; // alpha of their own
                    PngSpec spec = base;
                    spec.colourType = colourType;
                    spec.bitDepth = bitDepth;
                    spec.interlaced = interlaced;
                    spec.transparencyChunk = transparency;
                    specs.push_back(spec);
                }
    return specs;
}

std::string describePng(const PngSpec& spec)
{
    return "colour type " + std::to_string(spec.colourType) + ", " + std::to_string(spec.bitDepth) +
           " bits" + (spec.transparencyChunk ? ", tRNS" : "") +
           (spec.interlaced ? ", interlaced" : "");
}

QByteArray makeBlackPng(int width, int height)
{
    QByteArray header;
    appendBigEndian32(header, uint32_t(width));
    appendBigEndian32(header, uint32_t(height));
    header.append(char(8)).append(char(0)).append(3, '\0');
    z_stream stream{};
    deflateInit(&stream, 9);
    // Each row is its filter byte and its pixels, all zeros.
    std::vector<Bytef> row(size_t(width) + 1, 0), out(size_t(1) << 16);
    QByteArray data;
    // One turn more than there are rows: the last brings no input and only finishes the stream.
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = row.data();
        stream.avail_in = last ? 0 : uInt(row.size());
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            data.append(reinterpret_cast<const char*>(out.data()),
                        qsizetype(out.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", data) +
           pngChunk("IEND", QByteArray());
}

} // namespace quill::test
