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
using tMatrix = std::vector<uint8_t*>;

// One raster image: its bitmap, its row table, its placement on the cover and
// its caption. Invariants whenever a pass runs: Width and Height equal the
// bitmap's size, Rows is bound to the current bitmap, Right = Left + Width and
// Bottom = Top + Height. Every bounds test uses Width and Height, never the
// size the bitmap reports.
struct tImg {
    std::unique_ptr<Surface> Bitmap;
    tMatrix Rows;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Bottom = 0;
    int32_t Right = 0;
    QString Text;
};

// Gives the slot a new white 24-bit bitmap; the old one is released. The
// record's Rows, Width and Height are left for the caller to update.
void CreateImg(std::unique_ptr<Surface>& bitmap, int32_t width, int32_t height);

// Replaces the table's contents with the addresses of the bitmap's rows.
void BindRows(tMatrix& rows, Surface& bitmap);

// True exactly when 0 <= x < img.Width and 0 <= y < img.Height.
constexpr bool InImg(const tImg& img, int32_t x, int32_t y)
{
    return x >= 0 && x < img.Width && y >= 0 && y < img.Height;
}

} // namespace quill
