#pragma once

#include "ProjectiveMap.h"

#include <QRect>
#include <cstdint>
#include <vector>

namespace quill {

// The exact share of each pixel that a quad covers, one row of a clip at a
// time: the area of the quad inside the pixel's square, from the signed areas
// that its sides sweep (the accumulation of font rasterisers), so that edges
// are antialiased analytically. A side is measured the same way whichever
// quad it belongs to and whichever way it runs, so two quads that share a side
// cover the pixels along it by shares that add up to 1. Memory: a few numbers
// per pixel of one clip row.
class QuadCoverage {
public:
    QuadCoverage(const QuadCorners& quad, const QRect& clip);

    // The clip's rows that the quad can touch, [firstRow, endRow).
    int32_t firstRow() const { return firstRow_; }
    int32_t endRow() const { return endRow_; }

    // Row y's coverage, 0 to 1: pixel first + i has shares[i]; pixels of the
    // clip outside [first, end) have none. Valid until the next call.
    struct Row {
        int32_t first = 0;
        int32_t end = 0;
        const float* shares = nullptr;
    };
    Row row(int32_t y);

private:
    // A side from its upper end to its lower one; `winding` is +1 where it
    // runs down in the quad's order, -1 where it runs up. Horizontal sides
    // sweep no area and are left out.
    struct Side {
        double xTop, yTop, xBottom, yBottom;
        double winding;
    };
    void addPiece(double xTop, double yTop, double xBottom, double yBottom, double winding);
    void addInsideClip(double x0, double x1, double area);

    std::vector<Side> sides_;
    QRect clip_;
    int32_t firstRow_ = 0;
    int32_t endRow_ = 0;
    // Per cell of the row, the change of coverage from the cell before;
    // two more than the clip's width, for the cells past its right end.
    std::vector<double> cells_;
    std::vector<float> shares_;
    int64_t touchedFirst_ = 0;
    int64_t touchedLast_ = -1;
};

} // namespace quill
