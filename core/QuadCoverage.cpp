#include "QuadCoverage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quill {
namespace {

// The x where a piece of a side, from (x0, y0) to (x1, y1) with y0 < y1,
// crosses height y; computed from the side's ends alone, so that every quad
// holding the side gets the same number.
double xAtHeight(double x0, double y0, double x1, double y1, double y)
{
    if (y <= y0)
        return x0;
    if (y >= y1)
        return x1;
    return x0 + (y - y0) * (x1 - x0) / (y1 - y0);
}

// The clip's rows from the floor of `from` to the ceiling of `to`, clamped.
int32_t clampedRow(double y, int32_t low, int32_t high)
{
    if (!(y > low))
        return low;
    if (!(y < high))
        return high;
    return int32_t(y);
}

} // namespace

QuadCoverage::QuadCoverage(const QuadCorners& quad, const QRect& clip) : clip_(clip)
{
    const std::array<QPointF, 4> corners = {quad.topLeft, quad.topRight, quad.bottomRight,
                                            quad.bottomLeft};
    double top = corners[0].y(), bottom = corners[0].y();
    for (size_t i = 0; i < 4; ++i) {
        const QPointF& from = corners[i];
        const QPointF& to = corners[(i + 1) % 4];
        top = std::min(top, from.y());
        bottom = std::max(bottom, from.y());
        if (from.y() < to.y())
            sides_.push_back({from.x(), from.y(), to.x(), to.y(), 1.0});
        else if (from.y() > to.y())
            sides_.push_back({to.x(), to.y(), from.x(), from.y(), -1.0});
    }
    if (clip.isEmpty())
        return;
    const int32_t clipTop = clip.y(), clipBottom = int32_t(int64_t(clip.y()) + clip.height());
    firstRow_ = clampedRow(std::floor(top), clipTop, clipBottom);
    endRow_ = clampedRow(std::ceil(bottom), clipTop, clipBottom);
    cells_.assign(size_t(clip.width()) + 2, 0.0);
    shares_.assign(size_t(clip.width()), 0.0f);
}

QuadCoverage::Row QuadCoverage::row(int32_t y)
{
    touchedFirst_ = int64_t(cells_.size());
    touchedLast_ = -1;
    const double bandTop = y, bandBottom = double(y) + 1;
    for (const Side& side : sides_) {
        if (side.yBottom <= bandTop || side.yTop >= bandBottom)
            continue;
        const double yTop = std::max(side.yTop, bandTop);
        const double yBottom = std::min(side.yBottom, bandBottom);
        addPiece(xAtHeight(side.xTop, side.yTop, side.xBottom, side.yBottom, yTop), yTop,
                 xAtHeight(side.xTop, side.yTop, side.xBottom, side.yBottom, yBottom), yBottom,
                 side.winding);
    }
    Row row;
    row.first = clip_.x();
    row.end = clip_.x();
    row.shares = shares_.data();
    if (touchedLast_ < touchedFirst_)
        return row;
    const int64_t width = clip_.width();
    const int64_t end = std::min(touchedLast_ + 1, width);
    double sum = 0;
    for (int64_t i = touchedFirst_; i <= touchedLast_; ++i) {
        sum += cells_[size_t(i)];
        cells_[size_t(i)] = 0;
        if (i < end)
            shares_[size_t(i - touchedFirst_)] = float(std::min(1.0, std::fabs(sum)));
    }
    if (touchedFirst_ < end) {
        row.first = int32_t(clip_.x() + touchedFirst_);
        row.end = int32_t(clip_.x() + end);
    }
    return row;
}

// A piece of a side inside one row, split where it leaves the clip to the left
// or right: left of the clip it acts as a side running down the clip's left
// edge, right of it it changes nothing inside.
void QuadCoverage::addPiece(double xTop, double yTop, double xBottom, double yBottom,
                            double winding)
{
    const double left = clip_.x(), right = double(clip_.x()) + clip_.width();
    // Heights where the piece crosses the clip's left and right edges.
    std::array<double, 4> cuts = {yTop, yBottom, yBottom, yBottom};
    size_t count = 1;
    for (const double edge : {left, right})
        if ((xTop < edge) != (xBottom < edge) && xTop != edge && xBottom != edge)
            cuts[count++] = yTop + (edge - xTop) * (yBottom - yTop) / (xBottom - xTop);
    if (count == 3 && cuts[2] < cuts[1])
        std::swap(cuts[1], cuts[2]);
    cuts[count] = yBottom;
    for (size_t i = 0; i < count; ++i) {
        const double y0 = std::clamp(cuts[i], yTop, yBottom);
        const double y1 = std::clamp(cuts[i + 1], yTop, yBottom);
        if (!(y1 > y0))
            continue;
        const double x0 = std::clamp(xAtHeight(xTop, yTop, xBottom, yBottom, y0), left, right);
        const double x1 = std::clamp(xAtHeight(xTop, yTop, xBottom, yBottom, y1), left, right);
        addInsideClip(x0 - left, x1 - left, (y1 - y0) * winding);
    }
}

// The cells that a straight piece from x0 to x1 (clip coordinates, both in
// [0, width]) crosses within one row, `area` being its height with its sign:
// each cell gets the part of the piece's area that lies to its right.
void QuadCoverage::addInsideClip(double x0, double x1, double area)
{
    const double low = std::min(x0, x1), high = std::max(x0, x1);
    const double lowFloor = std::floor(low), highCeil = std::ceil(high);
    const int64_t first = int64_t(lowFloor), last = int64_t(highCeil);
    touchedFirst_ = std::min(touchedFirst_, first);
    if (last <= first + 1) {
        // Within one cell: the share to its right is the distance of the
        // piece's middle from the cell's right edge.
        const double middle = 0.5 * (x0 + x1) - lowFloor;
        cells_[size_t(first)] += area - area * middle;
        cells_[size_t(first) + 1] += area * middle;
        touchedLast_ = std::max(touchedLast_, first + 1);
        return;
    }
    const double step = 1.0 / (high - low);
    const double lowPart = low - lowFloor;
    const double firstArea = 0.5 * step * (1 - lowPart) * (1 - lowPart);
    const double highPart = high - highCeil + 1;
    const double lastArea = 0.5 * step * highPart * highPart;
    cells_[size_t(first)] += area * firstArea;
    if (last == first + 2) {
        cells_[size_t(first) + 1] += area * (1 - firstArea - lastArea);
    } else {
        const double secondArea = step * (1.5 - lowPart);
        cells_[size_t(first) + 1] += area * (secondArea - firstArea);
        for (int64_t i = first + 2; i < last - 1; ++i)
            cells_[size_t(i)] += area * step;
        const double beforeLast = secondArea + double(last - first - 3) * step;
        cells_[size_t(last) - 1] += area * (1 - beforeLast - lastArea);
    }
    cells_[size_t(last)] += area * lastArea;
    touchedLast_ = std::max(touchedLast_, last);
}

} // namespace quill
