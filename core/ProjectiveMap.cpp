#include "ProjectiveMap.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quill {
namespace {

using Matrix = std::array<std::array<long double, 3>, 3>;

constexpr long double MaxCoordinate = 1073741824.0L; // 2^30
constexpr long double LeastDepthRatio = 1e-9L;
// The sine of the smallest turn at a corner that still counts as a corner.
constexpr long double LeastTurn = 1e-12L;

bool usableCorner(const QPointF& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y()) && std::fabs(p.x()) <= MaxCoordinate &&
           std::fabs(p.y()) <= MaxCoordinate;
}

// True when the corners, in order, turn the same way at every corner and by
// more than a hair: a strictly convex quad of either winding.
bool strictlyConvex(const std::array<QPointF, 4>& q)
{
    int positive = 0, negative = 0;
    for (size_t i = 0; i < 4; ++i) {
        const QPointF& before = q[(i + 3) % 4];
        const QPointF& here = q[i];
        const QPointF& after = q[(i + 1) % 4];
        const long double inX = here.x() - before.x(), inY = here.y() - before.y();
        const long double outX = after.x() - here.x(), outY = after.y() - here.y();
        const long double turn = inX * outY - inY * outX;
        const long double lengths =
            std::sqrt((inX * inX + inY * inY) * (outX * outX + outY * outY));
        if (!(lengths > 0) || std::fabs(turn) <= LeastTurn * lengths)
            return false;
        (turn > 0 ? positive : negative) += 1;
    }
    return positive == 4 || negative == 4;
}

// The map from the unit square onto the quad (Heckbert's construction):
// (u, v) goes to ((a u + b v + c) / (g u + h v + 1), (d u + e v + f) / (...)).
std::optional<Matrix> squareToQuad(const std::array<QPointF, 4>& q)
{
    const long double x0 = q[0].x(), y0 = q[0].y(), x1 = q[1].x(), y1 = q[1].y();
    const long double x2 = q[2].x(), y2 = q[2].y(), x3 = q[3].x(), y3 = q[3].y();
    const long double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    const long double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    const long double det = dx1 * dy2 - dx2 * dy1;
    if (det == 0)
        return std::nullopt;
    const long double g = (sx * dy2 - dx2 * sy) / det;
    const long double h = (dx1 * sy - sx * dy1) / det;
    return Matrix{{{x1 - x0 + g * x1, x3 - x0 + h * x3, x0},
                   {y1 - y0 + g * y1, y3 - y0 + h * y3, y0},
                   {g, h, 1.0L}}};
}

Matrix adjugate(const Matrix& m)
{
    Matrix a;
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 3; ++c) {
            // Cofactor of (c, r): the transpose comes with it.
            const size_t r0 = (c + 1) % 3, r1 = (c + 2) % 3, c0 = (r + 1) % 3, c1 = (r + 2) % 3;
            a[r][c] = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
        }
    return a;
}

} // namespace

std::optional<ProjectiveMap> ProjectiveMap::fromRectToQuad(double width, double height,
                                                           const QuadCorners& quad)
{
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height))
        return std::nullopt;
    const std::array<QPointF, 4> q = {quad.topLeft, quad.topRight, quad.bottomRight,
                                      quad.bottomLeft};
    if (!std::all_of(q.begin(), q.end(), usableCorner) || !strictlyConvex(q))
        return std::nullopt;
    const std::optional<Matrix> forward = squareToQuad(q);
    if (!forward)
        return std::nullopt;
    // The inverse up to a factor (the adjugate), scaled from the unit square to
    // the source's pixels.
    Matrix inverse = adjugate(*forward);
    for (size_t c = 0; c < 3; ++c) {
        inverse[0][c] *= width;
        inverse[1][c] *= height;
    }
    std::array<long double, 4> depth;
    for (size_t i = 0; i < 4; ++i)
        depth[i] = inverse[2][0] * q[i].x() + inverse[2][1] * q[i].y() + inverse[2][2];
    const long double nearest =
        *std::max_element(depth.begin(), depth.end(),
                          [](long double a, long double b) { return std::fabs(a) < std::fabs(b); });
    if (!(std::fabs(nearest) > 0) || !std::isfinite(nearest))
        return std::nullopt;
    // Scaled so that the denominator is 1 at the largest corner and positive over the quad.
    long double least = 1;
    for (long double& d : depth) {
        d /= nearest;
        least = std::min(least, d);
    }
    if (!(least >= LeastDepthRatio))
        return std::nullopt;
    ProjectiveMap map;
    for (size_t r = 0; r < 3; ++r)
        for (size_t c = 0; c < 3; ++c) {
            const long double v = inverse[r][c] / nearest;
            if (!std::isfinite(v))
                return std::nullopt;
            map.m_[r][c] = double(v);
        }
    map.leastDenominator_ = double(least) / 2;
    return map;
}

ProjectiveMap::Local ProjectiveMap::at(double x, double y) const
{
    const double u = m_[0][0] * x + m_[0][1] * y + m_[0][2];
    const double v = m_[1][0] * x + m_[1][1] * y + m_[1][2];
    const double w = std::max(m_[2][0] * x + m_[2][1] * y + m_[2][2], leastDenominator_);
    const double inverse = 1 / w;
    Local local;
    local.x = u * inverse;
    local.y = v * inverse;
    local.dxdx = (m_[0][0] - local.x * m_[2][0]) * inverse;
    local.dxdy = (m_[0][1] - local.x * m_[2][1]) * inverse;
    local.dydx = (m_[1][0] - local.y * m_[2][0]) * inverse;
    local.dydy = (m_[1][1] - local.y * m_[2][1]) * inverse;
    return local;
}

} // namespace quill
