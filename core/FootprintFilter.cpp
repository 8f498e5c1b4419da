#include "FootprintFilter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quill {
namespace {

// Catmull-Rom's cubic sampled every 1/TableSteps of a pixel from 0 to 2, its
// support; whole distances are exact (1 at 0, 0 at 1 and 2), which is what
// lets an unmoved image through unchanged.
constexpr int TableSteps = 1024;
constexpr int TableEnd = 2 * TableSteps;

struct CubicTable {
    std::array<float, TableEnd + 2> weights{};
    CubicTable()
    {
        for (int i = 0; i <= TableEnd + 1; ++i) {
            const double x = double(i) / TableSteps;
            double k = 0;
            if (x < 1)
                k = (1.5 * x - 2.5) * x * x + 1;
            else if (x < 2)
                k = ((-0.5 * x + 2.5) * x - 4) * x + 2;
            weights[size_t(i)] = float(k);
        }
    }
};

const CubicTable& cubicTable()
{
    static const CubicTable table;
    return table;
}

inline float cubic(const float* table, float distance)
{
    const float d = std::min(std::fabs(distance), 2.0f);
    return table[int(d * float(TableSteps) + 0.5f)];
}

// The range of whole numbers n with n + 0.5 in [from, to], within [low, high];
// empty when first > last.
struct IndexRange {
    int64_t first;
    int64_t last;
};
IndexRange centresWithin(double from, double to, int64_t low, int64_t high)
{
    const double first = std::ceil(from - 0.5), last = std::floor(to - 0.5);
    IndexRange range{low, high};
    if (!(first > double(low)))
        range.first = low;
    else if (first > double(high))
        return {1, 0};
    else
        range.first = int64_t(first);
    if (!(last < double(high)))
        range.last = high;
    else if (last < double(low))
        return {1, 0};
    else
        range.last = int64_t(last);
    return range;
}

// Reading more source pixels than this for one output pixel takes every n-th row and column.
constexpr double MostPixelsRead = 65536;
// Half the filter's support, in output pixels.
constexpr double Reach = 2;

} // namespace

FootprintFilter::FootprintFilter(const uint8_t* pixels, int64_t stride, int32_t width,
                                 int32_t height)
    : pixels_(pixels), stride_(stride), width_(width), height_(height),
      widest_(2.0 * std::max(width, height) + 2)
{
    cubicTable();
}

void FootprintFilter::average(const ProjectiveMap::Local& local, float rgba[4]) const
{
    // The footprint: A takes an offset in output pixels to one in source
    // pixels. It is the map's local inverse with its singular values clamped
    // to [1, widest]: (A0ᵀA0) = V Σ² Vᵀ, A = A0 V clamp(Σ)/Σ Vᵀ.
    double a00 = local.dxdx, a01 = local.dxdy, a10 = local.dydx, a11 = local.dydy;
    const double p = a00 * a00 + a10 * a10, s = a01 * a01 + a11 * a11, r = a00 * a01 + a10 * a11;
    const double det0 = a00 * a11 - a01 * a10;
    if (!std::isfinite(p) || !std::isfinite(s) || !std::isfinite(r) || !std::isfinite(det0)) {
        a00 = a11 = widest_;
        a01 = a10 = 0;
    } else {
        const double larger = 0.5 * (p + s) + std::hypot(0.5 * (p - s), r);
        const double smaller = larger > 0 ? det0 * det0 / larger : 0;
        const auto scale = [this](double eigenvalue) {
            const double root = std::sqrt(std::max(eigenvalue, 1e-300));
            return std::clamp(root, 1.0, widest_) / root;
        };
        const double largerScale = scale(larger), smallerScale = scale(smaller);
        // S = V (clamp(Σ)/Σ) Vᵀ from the projector onto the larger eigenvector.
        double s00 = largerScale, s01 = 0, s11 = largerScale;
        if (larger - smaller > 1e-12 * larger) {
            const double slope = (largerScale - smallerScale) / (larger - smaller);
            s00 = smallerScale + slope * (p - smaller);
            s01 = slope * r;
            s11 = smallerScale + slope * (s - smaller);
        }
        const double b00 = a00 * s00 + a01 * s01, b01 = a00 * s01 + a01 * s11;
        const double b10 = a10 * s00 + a11 * s01, b11 = a10 * s01 + a11 * s11;
        a00 = b00, a01 = b01, a10 = b10, a11 = b11;
    }
    const double det = a00 * a11 - a01 * a10;
    // M = A⁻¹ takes a source offset back to output pixels.
    const double m00 = a11 / det, m01 = -a01 / det, m10 = -a10 / det, m11 = a00 / det;

    const double px = std::clamp(local.x, 0.5, width_ - 0.5);
    const double py = std::clamp(local.y, 0.5, height_ - 0.5);
    const double reachX = Reach * (std::fabs(a00) + std::fabs(a01));
    const double reachY = Reach * (std::fabs(a10) + std::fabs(a11));
    const IndexRange rows = centresWithin(py - reachY, py + reachY, 0, height_ - 1);
    const IndexRange columns = centresWithin(px - reachX, px + reachX, 0, width_ - 1);

    int64_t step = 1;
    const double area =
        double(rows.last - rows.first + 1) * double(columns.last - columns.first + 1);
    if (area > MostPixelsRead)
        step = int64_t(std::ceil(std::sqrt(area / MostPixelsRead)));

    const float* table = cubicTable().weights.data();
    float sum[4] = {0, 0, 0, 0};
    float weights = 0;
    for (int64_t y = rows.first; y <= rows.last; y += step) {
        const double ry = double(y) + 0.5 - py;
        // Where |m00 rx + m01 ry| < Reach and |m10 rx + m11 ry| < Reach.
        double low = -HUGE_VAL, high = HUGE_VAL;
        bool empty = false;
        for (const auto& [across, along] : {std::pair{m00, m01}, std::pair{m10, m11}}) {
            const double offset = along * ry;
            if (across != 0) {
                const double a = (-Reach - offset) / across, b = (Reach - offset) / across;
                low = std::max(low, std::min(a, b));
                high = std::min(high, std::max(a, b));
            } else if (std::fabs(offset) >= Reach) {
                empty = true;
            }
        }
        if (empty || !(low < high))
            continue;
        IndexRange span = centresWithin(px + low, px + high, columns.first, columns.last);
        if (step > 1) // Columns on the grid of the first one, whichever the row.
            span.first = columns.first + (span.first - columns.first + step - 1) / step * step;
        if (span.first > span.last)
            continue;
        const double rx = double(span.first) + 0.5 - px;
        float dx = float(m00 * rx + m01 * ry), dy = float(m10 * rx + m11 * ry);
        const float stepX = float(m00 * double(step)), stepY = float(m10 * double(step));
        const uint8_t* pixel = pixels_ + y * stride_ + 4 * span.first;
        for (int64_t x = span.first; x <= span.last; x += step) {
            const float w = cubic(table, dx) * cubic(table, dy);
            sum[0] += w * pixel[0];
            sum[1] += w * pixel[1];
            sum[2] += w * pixel[2];
            sum[3] += w * pixel[3];
            weights += w;
            dx += stepX;
            dy += stepY;
            pixel += 4 * step;
        }
    }
    if (!(weights > 1e-3f)) {
        // Not met by any footprint the clamping allows; the nearest pixel, to be safe.
        const uint8_t* pixel = pixels_ + int64_t(py) * stride_ + 4 * int64_t(px);
        for (int c = 0; c < 4; ++c)
            sum[c] = pixel[c];
        weights = 1;
    }
    // The cubic's lobes can overshoot: an alpha past 255 scales the colour
    // down with it, so the hue stays; then colour within 0..alpha.
    const float alpha = sum[3] / weights;
    const float scale = alpha > 255 ? 255 / alpha : 1.0f;
    rgba[3] = std::clamp(alpha * scale, 0.0f, 255.0f);
    for (int c = 0; c < 3; ++c)
        rgba[c] = std::clamp(sum[c] / weights * scale, 0.0f, rgba[3]);
}

} // namespace quill
