#pragma once

#include "Surface.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace quill {

// The row table of a 24-bit bitmap: entry y addresses the first byte of row y,
// entry 0 the top row. Valid only until the bitmap is re-created, resized or
// loaded again; the entries own nothing.
using RowTable = std::vector<uint8_t*>;

// One raster image: its bitmap, its row table, its placement on the cover and
// its caption. Invariants whenever a pass runs: width and height equal the
// bitmap's size, rows is bound to the current bitmap, right = left + width and
// bottom = top + height. Every bounds test uses width and height, never the
// size the bitmap reports.
struct ImageRecord {
    std::unique_ptr<Surface> bitmap;
    RowTable rows;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bottom = 0;
    int32_t right = 0;
    QString text;
};

// Gives the slot a new white 24-bit bitmap; the old one is released. The
// record's rows, width and height are left for the caller to update.
void createBitmap(std::unique_ptr<Surface>& bitmap, int32_t width, int32_t height);

// Replaces the table's contents with the addresses of the bitmap's rows.
void bindRows(RowTable& rows, Surface& bitmap);

// True exactly when 0 <= x < img.width and 0 <= y < img.height.
constexpr bool inImage(const ImageRecord& img, int32_t x, int32_t y)
{
    return x >= 0 && x < img.width && y >= 0 && y < img.height;
}

} // namespace quill
