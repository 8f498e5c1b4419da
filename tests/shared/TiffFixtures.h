#pragma once

#include <QByteArray>
#include <cstdint>
#include <utility>
#include <vector>

namespace quill::test {

// An 8-bit RGB TIFF written byte by byte, little-endian, its strips
// compressed by deflate: every pixel black, every full strip the same bytes
// (all of them point at one copy), so that a picture of any size takes about
// a thousandth of its pixels' bytes for one strip and a few bytes for each
// further strip.
struct TiffSpec {
    int width = 20;
    int height = 10;
    int rowsPerStrip = 4;
    // Short-valued tags besides the picture's own, such as one of no known kind.
    std::vector<std::pair<uint16_t, uint16_t>> extraTags = {};
    // The last strip's stored byte count is this much more than its bytes:
    // its data ends before the count does.
    uint32_t lastStripOverstated = 0;
};

QByteArray makeTiff(const TiffSpec& spec);

} // namespace quill::test
