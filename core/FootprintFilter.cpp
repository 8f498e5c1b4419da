#include "FootprintFilter.h"

#include <algorithm>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quill {
namespace {

// Catmull-Rom's cubic at |d| < 2, its support; exact at whole distances (1 at
// 0, 0 at 1 and 2), which is what lets an unmoved image through unchanged.
inline float cubic(float d)
{
    const float x = std::min(std::fabs(d), 2.0f);
    return x < 1 ? (1.5f * x - 2.5f) * x * x + 1 : ((-0.5f * x + 2.5f) * x - 4) * x + 2;
}

#ifdef __SSE2__
inline __m128 cubic(__m128 d)
{
    const __m128 x = _mm_min_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), d), _mm_set1_ps(2.0f));
    const __m128 inner = _mm_add_ps(
        _mm_mul_ps(_mm_mul_ps(_mm_sub_ps(_mm_mul_ps(_mm_set1_ps(1.5f), x), _mm_set1_ps(2.5f)), x),
                   x),
        _mm_set1_ps(1.0f));
    const __m128 outer = _mm_add_ps(
        _mm_mul_ps(
            _mm_sub_ps(
                _mm_mul_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(-0.5f), x), _mm_set1_ps(2.5f)), x),
                _mm_set1_ps(4.0f)),
            x),
        _mm_set1_ps(2.0f));
    const __m128 near = _mm_cmplt_ps(x, _mm_set1_ps(1.0f));
    return _mm_or_ps(_mm_and_ps(near, inner), _mm_andnot_ps(near, outer));
}
#endif

// The first whole n with n + 0.5 >= from and the last with n + 0.5 <= to,
// clamped to [low, high]; empty when first > last.
struct IndexRange {
    int64_t first;
    int64_t last;
};
IndexRange centresWithin(double from, double to, int64_t low, int64_t high)
{
    if (!(from <= to))
        return {1, 0};
    // Clamped first, so that the conversions below stay in range.
    const double first = std::clamp(from - 0.5, double(low) - 1, double(high) + 1);
    const double last = std::clamp(to - 0.5, double(low) - 1, double(high) + 1);
    int64_t firstIndex = int64_t(first), lastIndex = int64_t(last); // truncated toward zero
    firstIndex += double(firstIndex) < first;
    lastIndex -= double(lastIndex) > last;
    return {std::max(firstIndex, low), std::min(lastIndex, high)};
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
{}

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
        const double larger = 0.5 * (p + s) + std::sqrt(0.25 * (p - s) * (p - s) + r * r);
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
    const double inverse = 1 / det;
    const double m00 = a11 * inverse, m01 = -a01 * inverse, m10 = -a10 * inverse,
                 m11 = a00 * inverse;

    // A point or footprint that no number describes (not met by a map that
    // ProjectiveMap accepts) takes the centre pixel alone.
    const double px =
        std::isfinite(local.x) ? std::clamp(local.x, 0.5, width_ - 0.5) : width_ / 2.0;
    const double py =
        std::isfinite(local.y) ? std::clamp(local.y, 0.5, height_ - 0.5) : height_ / 2.0;
    if (!std::isfinite(m00) || !std::isfinite(m01) || !std::isfinite(m10) || !std::isfinite(m11)) {
        const uint8_t* pixel = pixels_ + int64_t(py) * stride_ + 4 * int64_t(px);
        for (int c = 0; c < 4; ++c)
            rgba[c] = pixel[c];
        return;
    }
    const double reachX = Reach * (std::fabs(a00) + std::fabs(a01));
    const double reachY = Reach * (std::fabs(a10) + std::fabs(a11));
    const IndexRange rows = centresWithin(py - reachY, py + reachY, 0, height_ - 1);
    const IndexRange columns = centresWithin(px - reachX, px + reachX, 0, width_ - 1);

    int64_t step = 1;
    const double area =
        double(rows.last - rows.first + 1) * double(columns.last - columns.first + 1);
    if (area > MostPixelsRead)
        step = int64_t(std::ceil(std::sqrt(area / MostPixelsRead)));

    // Per row ry, the columns where |m00 rx + m01 ry| < Reach and
    // |m10 rx + m11 ry| < Reach: two intervals of rx, centred on
    // -(m01 / m00) ry and -(m11 / m10) ry with half-widths Reach / |m00| and
    // Reach / |m10|. A row of M without its rx term limits only the rows.
    const auto slab = [](double across, double along, double& slope, double& half) {
        const bool limits = std::fabs(across) > 1e-300;
        slope = limits ? -along / across : 0;
        half = limits ? Reach / std::fabs(across) : HUGE_VAL;
    };
    double slope0, half0, slope1, half1;
    slab(m00, m01, slope0, half0);
    slab(m10, m11, slope1, half1);

    float sum[4] = {0, 0, 0, 0};
    float weights = 0;
#ifdef __SSE2__
    __m128 red = _mm_setzero_ps(), green = red, blue = red, opacity = red, weight = red;
    const __m128 lanes = _mm_setr_ps(0, 1, 2, 3);
    const __m128i byteMask = _mm_set1_epi32(0xff);
#endif
    for (int64_t y = rows.first; y <= rows.last; y += step) {
        const double ry = double(y) + 0.5 - py;
        if (std::fabs(m01 * ry) >= Reach && half0 == HUGE_VAL)
            continue;
        if (std::fabs(m11 * ry) >= Reach && half1 == HUGE_VAL)
            continue;
        const double low = std::max(slope0 * ry - half0, slope1 * ry - half1);
        const double high = std::min(slope0 * ry + half0, slope1 * ry + half1);
        IndexRange span = centresWithin(px + low, px + high, columns.first, columns.last);
        if (step > 1) // Columns on the grid of the first one, whichever the row.
            span.first = columns.first + (span.first - columns.first + step - 1) / step * step;
        if (span.first > span.last)
            continue;
        const double rx = double(span.first) + 0.5 - px;
        const float dx = float(m00 * rx + m01 * ry), dy = float(m10 * rx + m11 * ry);
        const uint8_t* pixel = pixels_ + y * stride_ + 4 * span.first;
#ifdef __SSE2__
        if (step == 1 && width_ >= 4) {
            // Four pixels at a time; past the span's end the row's next pixels
            // are read and weigh nothing, and at the row's end the last four
            // are read and moved into place.
            __m128 across = _mm_add_ps(_mm_set1_ps(dx), _mm_mul_ps(lanes, _mm_set1_ps(float(m00))));
            __m128 down = _mm_add_ps(_mm_set1_ps(dy), _mm_mul_ps(lanes, _mm_set1_ps(float(m10))));
            const __m128 acrossStep = _mm_set1_ps(float(4 * m00)),
                         downStep = _mm_set1_ps(float(4 * m10));
            const uint8_t* rowEnd = pixels_ + y * stride_ + 4 * int64_t(width_);
            for (int64_t left = span.last - span.first + 1; left > 0; left -= 4, pixel += 16) {
                __m128 w = _mm_mul_ps(cubic(across), cubic(down));
                if (left < 4)
                    w = _mm_and_ps(w, _mm_cmplt_ps(lanes, _mm_set1_ps(float(left))));
                __m128i four;
                const int64_t beyond = (pixel + 16 - rowEnd) / 4;
                if (beyond <= 0) {
                    four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
                } else {
                    four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rowEnd - 16));
                    four = beyond == 1   ? _mm_srli_si128(four, 4)
                           : beyond == 2 ? _mm_srli_si128(four, 8)
                                         : _mm_srli_si128(four, 12);
                }
                red =
                    _mm_add_ps(red, _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_and_si128(four, byteMask))));
                green = _mm_add_ps(green, _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_and_si128(
                                                            _mm_srli_epi32(four, 8), byteMask))));
                blue = _mm_add_ps(blue, _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_and_si128(
                                                          _mm_srli_epi32(four, 16), byteMask))));
                opacity =
                    _mm_add_ps(opacity, _mm_mul_ps(w, _mm_cvtepi32_ps(_mm_srli_epi32(four, 24))));
                weight = _mm_add_ps(weight, w);
                across = _mm_add_ps(across, acrossStep);
                down = _mm_add_ps(down, downStep);
            }
            continue;
        }
#endif
        float across = dx, down = dy;
        const float acrossStep = float(m00 * double(step)), downStep = float(m10 * double(step));
        for (int64_t x = span.first; x <= span.last; x += step) {
            const float w = cubic(across) * cubic(down);
            sum[0] += w * pixel[0];
            sum[1] += w * pixel[1];
            sum[2] += w * pixel[2];
            sum[3] += w * pixel[3];
            weights += w;
            across += acrossStep;
            down += downStep;
            pixel += 4 * step;
        }
    }
#ifdef __SSE2__
    // The lanes' sums, in one fixed order.
    const auto total = [](__m128 v) {
        alignas(16) float f[4];
        _mm_store_ps(f, v);
        return (f[0] + f[1]) + (f[2] + f[3]);
    };
    sum[0] += total(red);
    sum[1] += total(green);
    sum[2] += total(blue);
    sum[3] += total(opacity);
    weights += total(weight);
#endif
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
