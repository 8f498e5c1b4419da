/*
 * Lays out a TIFF front to back: header, strip data, the arrays too big for a directory entry,
 * then the directory. Each offset is read from file.size() just before its part is appended, so
 * the order of these steps decides what the tags point at. The header's directory offset is filled
 * in once everything ahead of the directory is in place.
 */
#include "TiffFixtures.h"

#include "PngFixtures.h"

#include <QtEndian>
#include <algorithm>
#include <map>

namespace quill::test {
namespace {

constexpr uint16_t Short = 3;
constexpr uint16_t Long = 4;

void append16(QByteArray& bytes, uint16_t value)
{
    char out[2];
    qToLittleEndian(value, out);
    bytes.append(out, 2);
}

void append32(QByteArray& bytes, uint32_t value)
{
    char out[4];
    qToLittleEndian(value, out);
    bytes.append(out, 4);
}

struct Entry {
    uint16_t type;
    uint32_t count;
    uint32_t value; // the value itself when it fits in 4 bytes, else its offset
};

} // namespace

QByteArray makeTiff(const TiffSpec& spec)
{
    // Rounds up: 10 rows in strips of 4 make 3 strips, the last with 10 - 2 * 4 = 2 rows. Height
    // and rowsPerStrip must both be at least 1.
    const int strips = (spec.height + spec.rowsPerStrip - 1) / spec.rowsPerStrip;
    const int lastRows = spec.height - (strips - 1) * spec.rowsPerStrip;
    const qint64 rowBytes = qint64(spec.width) * 3;
    const QByteArray full = strips > 1 ? zlibOfZeros(rowBytes * spec.rowsPerStrip) : QByteArray();
    const QByteArray last = zlibOfZeros(rowBytes * lastRows);

    QByteArray file("II*\0\0\0\0\0", 8);
    const uint32_t fullAt = uint32_t(file.size());
    file += full;
    const uint32_t lastAt = uint32_t(file.size());
    file += last;
    const uint32_t bitsAt = uint32_t(file.size());
    for (int sample = 0; sample < 3; ++sample)
        append16(file, 8);
    // Each strip starts out pointing at the shared full one, then the last is replaced. With a
    // single strip, that replaces the only entry.
    std::vector<uint32_t> offsets(size_t(strips), fullAt), counts(size_t(strips), full.size());
    offsets.back() = lastAt;
    counts.back() = uint32_t(last.size()) + spec.lastStripOverstated;
    const auto appendArray = [&](const std::vector<uint32_t>& values) {
        // TIFF keeps a value that fits in 4 bytes in the entry itself, so an offset is returned
        // only for two or more.
        if (values.size() == 1)
            return values[0];
        const uint32_t at = uint32_t(file.size());
        for (const uint32_t value : values)
            append32(file, value);
        return at;
    };
    const uint32_t offsetsAt = appendArray(offsets);
    const uint32_t countsAt = appendArray(counts);

    std::map<uint16_t, Entry> tags = {
        {256, {Long, 1, uint32_t(spec.width)}},
        {257, {Long, 1, uint32_t(spec.height)}},
        {258, {Short, 3, bitsAt}},
        {259, {Short, 1, 8}}, // Adobe deflate
        {262, {Short, 1, 2}},
        {273, {Long, uint32_t(strips), offsetsAt}},
        {277, {Short, 1, 3}},
        {278, {Long, 1, uint32_t(spec.rowsPerStrip)}},
        {279, {Long, uint32_t(strips), countsAt}},
        {284, {Short, 1, 1}}, // contiguous
    };
    // An extra tag with a number already present replaces the picture's own. The map keeps the
    // tags in the ascending order that TIFF requires.
    for (const auto& [tag, value] : spec.extraTags)
        tags[tag] = {Short, 1, value};

    // A TIFF directory must begin at an even offset.
    if (file.size() % 2 != 0)
        file.append('\0');
    qToLittleEndian(uint32_t(file.size()), file.data() + 4);
    append16(file, uint16_t(tags.size()));
    for (const auto& [tag, entry] : tags) {
        append16(file, tag);
        append16(file, entry.type);
        append32(file, entry.count);
        // A lone Short fills the first two bytes of the four-byte field, and zeros pad the rest.
        if (entry.type == Short && entry.count == 1) {
            append16(file, uint16_t(entry.value));
            append16(file, 0);
        } else {
            append32(file, entry.value);
        }
    }
    append32(file, 0); // no further directory
    return file;
}

} // namespace quill::test
