#pragma once

#include <QPointF>
#include <optional>

namespace quill {

// Where the four corners of a source image land in the output, in output
// pixels: pixel (x, y) covers [x, x + 1) × [y, y + 1), so an image placed
// unchanged at (x, y) has its top-left corner at (x, y) and its bottom-right
// one at (x + width, y + height). Either winding is fine (a mirror image has
// the other one).
struct QuadCorners {
    QPointF topLeft;
    QPointF topRight;
    QPointF bottomRight;
    QPointF bottomLeft;
};

// The projective map that takes a source rectangle to a quad, kept as its
// inverse: from an output point to the source point that lands there, and the
// derivatives of that, which give each output pixel's footprint.
class ProjectiveMap {
public:
    // The map from [0, width] × [0, height] onto `quad`, or nothing when there
    // is no sensible one: a side that is not positive, a corner that is not
    // finite or lies beyond ±2^30, a quad that is not strictly convex (three
    // corners in a line, a corner inside, crossed sides; such a quad is the
    // picture of a rectangle whose plane crosses the horizon), or one so
    // foreshortened that one corner is more than 10^9 times as far as another.
    static std::optional<ProjectiveMap> fromRectToQuad(double width, double height,
                                                       const QuadCorners& quad);

    // The source point of output point (x, y) with its derivatives. `w` is the
    // projective denominator, positive over the quad; points so far outside
    // that it falls below half its least value at a corner take that floor, so
    // that every answer is finite.
    struct Local {
        double x = 0, y = 0;
        // d(source x, source y) / d(output x, output y), row by row.
        double dxdx = 0, dxdy = 0, dydx = 0, dydy = 0;
    };
    Local at(double x, double y) const;

private:
    // Rows of the inverse's matrix: source x, source y, denominator.
    double m_[3][3] = {};
    double leastDenominator_ = 0;
};

} // namespace quill
