#pragma once

#include "ProjectiveMap.h"

#include <QPointF>
#include <algorithm>
#include <cmath>

// Where the faces of a box standing on a floor land when a pinhole camera at
// the height of the front's centre looks at it: the scenes that the warp's
// tests and benchmarks draw (the box's own geometry is the product's, not
// this). Lengths are in source pixels; the camera is `distance` in front of
// the front's centre, the front is turned by `angleDegrees` about its vertical
// centre line (its right side going away), and the spine, `depth` deep, is
// fixed to the front's left side. `scale` output pixels show one source pixel
// at the front's centre; `centre` is where that centre lands.
namespace quill::test {

struct BoxView {
    double frontWidth = 0;
    double frontHeight = 0;
    double depth = 0;
    double angleDegrees = 0;
    double distance = 0;
    double scale = 1;
    QPointF centre;
};

struct BoxFaces {
    QuadCorners front, spine, frontReflection, spineReflection;
};

inline BoxFaces boxFaces(const BoxView& view)
{
    const double angle = view.angleDegrees * M_PI / 180;
    const double across = std::cos(angle), away = std::sin(angle);
    // A point of the scene: x along the front at angle 0, y down (the floor
    // at frontHeight / 2), z away from the camera, all from the front's centre.
    const auto project = [&](double x, double y, double z) {
        const double depth = view.distance + z;
        const double f = view.scale * view.distance / depth;
        return QPointF(view.centre.x() + f * x, view.centre.y() + f * y);
    };
    // Front pixel (u, v) and spine pixel (s, v), s from the box's back.
    const auto front = [&](double u, double v, bool mirrored) {
        const double x = (u - view.frontWidth / 2) * across;
        const double z = (u - view.frontWidth / 2) * away;
        const double y = v - view.frontHeight / 2;
        return project(x, mirrored ? view.frontHeight - y : y, z);
    };
    const auto spine = [&](double s, double v, bool mirrored) {
        const double back = view.depth - s;
        const double x = -view.frontWidth / 2 * across - back * away;
        const double z = -view.frontWidth / 2 * away + back * across;
        const double y = v - view.frontHeight / 2;
        return project(x, mirrored ? view.frontHeight - y : y, z);
    };
    const double w = view.frontWidth, h = view.frontHeight, d = view.depth;
    BoxFaces faces;
    for (const bool mirrored : {false, true}) {
        QuadCorners& f = mirrored ? faces.frontReflection : faces.front;
        f = {front(0, 0, mirrored), front(w, 0, mirrored), front(w, h, mirrored),
             front(0, h, mirrored)};
        QuadCorners& s = mirrored ? faces.spineReflection : faces.spine;
        s = {spine(0, 0, mirrored), spine(d, 0, mirrored), spine(d, h, mirrored),
             spine(0, h, mirrored)};
    }
    return faces;
}

// The least distance from p to the quad's sides, negative outside; the
// warp's ripple is measured on the pixels whose centres lie 3 or more inside.
inline double depthInside(const QuadCorners& quad, QPointF p)
{
    const QPointF c[4] = {quad.topLeft, quad.topRight, quad.bottomRight, quad.bottomLeft};
    double area = 0;
    for (int i = 0; i < 4; ++i)
        area += c[i].x() * c[(i + 1) % 4].y() - c[(i + 1) % 4].x() * c[i].y();
    const double winding = area > 0 ? 1 : -1;
    double least = HUGE_VAL;
    for (int i = 0; i < 4; ++i) {
        const QPointF a = c[i], b = c[(i + 1) % 4];
        const double length = std::hypot(b.x() - a.x(), b.y() - a.y());
        const double cross = (b.x() - a.x()) * (p.y() - a.y()) - (b.y() - a.y()) * (p.x() - a.x());
        least = std::min(least, winding * cross / length);
    }
    return least;
}

} // namespace quill::test
