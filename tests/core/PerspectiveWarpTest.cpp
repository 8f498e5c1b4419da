#include "PerspectiveWarp.h"

#include "BoxView.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

using namespace quill;
using quill::test::BoxFaces;
using quill::test::boxFaces;
using quill::test::BoxView;
using quill::test::depthInside;

namespace {

QImage sourceOf(int width, int height, auto&& pixelAt)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const std::array<uint8_t, 4> rgba = pixelAt(x, y);
            std::memcpy(row + 4 * x, rgba.data(), 4);
        }
    }
    return image;
}

std::array<uint8_t, 4> grey(int level)
{
    return {uint8_t(level), uint8_t(level), uint8_t(level), 255};
}

// One-pixel black and white columns.
QImage stripes(int width, int height)
{
    return sourceOf(width, height, [](int x, int) { return grey(x % 2 ? 255 : 0); });
}

QImage solid(int width, int height, std::array<uint8_t, 4> rgba)
{
    return sourceOf(width, height, [&](int, int) { return rgba; });
}

QuadCorners placedAt(double x, double y, double width, double height)
{
    return {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}};
}

std::array<QPointF, 4> cornersOf(const QuadCorners& q)
{
    return {q.topLeft, q.topRight, q.bottomRight, q.bottomLeft};
}

QRect boundsOf(const QuadCorners& quad)
{
    double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
    for (const QPointF& p : cornersOf(quad)) {
        left = std::min(left, p.x());
        top = std::min(top, p.y());
        right = std::max(right, p.x());
        bottom = std::max(bottom, p.y());
    }
    return QRect(QPoint(int(std::floor(left)), int(std::floor(top))),
                 QPoint(int(std::ceil(right)) - 1, int(std::ceil(bottom)) - 1));
}

const float* pixelOf(const WarpLayer& layer, int x, int y)
{
    return layer.row(y) + 4 * (x - layer.clip().x());
}

// The layer over black as 24-bit rows, as a cover would get it.
std::vector<uint8_t> composedOverBlack(const WarpLayer& layer, int y)
{
    std::vector<uint8_t> row(3 * size_t(layer.clip().x() + layer.clip().width()));
    compositeRowOverColor(layer, y, makeColorRef(0, 0, 0), row.data());
    return row;
}

// Ripple: over the pixels whose centres lie at least 3 pixels inside the
// quad, the largest minus the least grey level of the layer composed over
// black, as a share of full scale (255).
double rippleOf(const QImage& source, const QuadCorners& quad)
{
    WarpLayer layer(boundsOf(quad));
    EXPECT_TRUE(addWarpedImage(layer, source, quad));
    int least = 255, largest = 0;
    for (int y = layer.clip().top(); y <= layer.clip().bottom(); ++y) {
        const std::vector<uint8_t> row = composedOverBlack(layer, y);
        for (int x = layer.clip().left(); x <= layer.clip().right(); ++x) {
            if (depthInside(quad, QPointF(x + 0.5, y + 0.5)) < 3)
                continue;
            least = std::min<int>(least, row[3 * size_t(x) + 1]);
            largest = std::max<int>(largest, row[3 * size_t(x) + 1]);
        }
    }
    EXPECT_LT(least, largest + 1) << "no pixel inside";
    return double(largest - least) / 255;
}

// A box front 512 × 384, turned 60° and seen from 3 of its widths away; shown
// at 0.6 output pixels a source pixel at its centre, so that every stripe is
// squeezed below the pixel pitch.
BoxView frontAt60()
{
    return {512, 384, 100, 60, 1536, 0.6, {400, 300}};
}

} // namespace

TEST(PerspectiveWarp, StripesSqueezedBelowThePixelPitchAverageToAFlatTone)
{
    const struct {
        const char* name;
        QImage source;
        QuadCorners quad;
        double most;
    } cases[] = {
        {"front turned 60 degrees", stripes(512, 384), boxFaces(frontAt60()).front, 0.03},
        // A spine 300 pixels deep into 30, in perspective as a box's would be.
        {"spine 300 into 30",
         stripes(300, 400),
         {{100, 100}, {130, 110}, {130, 490}, {100, 500}},
         0.02},
        {"spine squeezed ten times, upright", stripes(300, 200), placedAt(20.25, 10.5, 30, 200),
         0.02},
        {"stripes squeezed 2.5 times", stripes(500, 100), placedAt(3, 4, 200, 100), 0.02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double ripple = rippleOf(c.source, c.quad);
        RecordProperty(c.name, std::to_string(ripple));
        EXPECT_LE(ripple, c.most);
    }
}

// A 16-pixel sinusoid across the front turned 60°: the least-squares fit of a
// sinusoid in the source's phase to the pixels well inside has at least 0.9
// of the source's amplitude.
TEST(PerspectiveWarp, ASinusoidOfSixteenPixelsKeepsItsContrast)
{
    constexpr double Period = 16;
    const QImage source = sourceOf(512, 384, [](int x, int) {
        return grey(int(std::lround(127.5 + 127.5 * std::cos(2 * M_PI * (x + 0.5) / Period))));
    });
    const QuadCorners quad = boxFaces(frontAt60()).front;
    WarpLayer layer(boundsOf(quad));
    ASSERT_TRUE(addWarpedImage(layer, source, quad));
    const std::optional<ProjectiveMap> map = ProjectiveMap::fromRectToQuad(512, 384, quad);
    ASSERT_TRUE(map);
    // Normal equations of level ≈ a cos(phase) + b sin(phase) + c.
    double n[3][3] = {}, v[3] = {};
    for (int y = layer.clip().top(); y <= layer.clip().bottom(); ++y)
        for (int x = layer.clip().left(); x <= layer.clip().right(); ++x) {
            if (depthInside(quad, QPointF(x + 0.5, y + 0.5)) < 3)
                continue;
            const double phase = 2 * M_PI * map->at(x + 0.5, y + 0.5).x / Period;
            const double basis[3] = {std::cos(phase), std::sin(phase), 1};
            const double level = pixelOf(layer, x, y)[1];
            for (int i = 0; i < 3; ++i) {
                v[i] += basis[i] * level;
                for (int j = 0; j < 3; ++j)
                    n[i][j] += basis[i] * basis[j];
            }
        }
    // Solved by Cramer's rule.
    const auto det3 = [](const double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    double coefficients[2];
    for (int k = 0; k < 2; ++k) {
        double m[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m[i][j] = j == k ? v[i] : n[i][j];
        coefficients[k] = det3(m) / det3(n);
    }
    const double kept = std::hypot(coefficients[0], coefficients[1]) / 127.5;
    RecordProperty("contrast kept", std::to_string(kept));
    EXPECT_GE(kept, 0.9);
    EXPECT_LE(kept, 1.0);
}

// The exact area of the quad within a rectangle, by clipping it (Sutherland
// and Hodgman) and the shoelace formula.
double areaWithin(const QuadCorners& quad, const QRectF& rect)
{
    std::vector<QPointF> polygon;
    for (const QPointF& p : cornersOf(quad))
        polygon.push_back(p);
    // Each side of the rectangle: which coordinate, where, and which side stays.
    const struct {
        bool vertical;
        double at;
        bool keepBelow;
    } edges[] = {{true, rect.left(), false},
                 {true, rect.right(), true},
                 {false, rect.top(), false},
                 {false, rect.bottom(), true}};
    for (const auto& e : edges) {
        const auto coordinate = [&](QPointF p) { return e.vertical ? p.x() : p.y(); };
        const auto keeps = [&](QPointF p) {
            return e.keepBelow ? coordinate(p) <= e.at : coordinate(p) >= e.at;
        };
        std::vector<QPointF> kept;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            if (keeps(a))
                kept.push_back(a);
            if (keeps(a) != keeps(b)) {
                const double t = (e.at - coordinate(a)) / (coordinate(b) - coordinate(a));
                kept.push_back(a + t * (b - a));
            }
        }
        polygon = kept;
    }
    double area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return std::fabs(area) / 2;
}

double areaWithinBand(const QuadCorners& quad, bool rows, double from)
{
    constexpr double Far = 1e7;
    return areaWithin(quad, rows ? QRectF(-Far, from, 2 * Far, 1) : QRectF(from, -Far, 1, 2 * Far));
}

// An opaque face's alpha is its exact coverage: the coverage summed along
// each row and column is the quad's area there, which puts the sides where
// they are to within 0.02 pixels, RMS (about a millionth in fact).
TEST(PerspectiveWarp, EdgesLieWhereTheQuadsSidesAre)
{
    const QuadCorners quads[] = {
        {{10.3, 20.7}, {90.1, 12.2}, {97.6, 70.4}, {14.9, 81.05}},
        boxFaces(frontAt60()).front,
        boxFaces(frontAt60()).frontReflection,                  // the other winding
        {{5.5, 5.5}, {45.5, 5.5}, {45.5, 25.5}, {5.5, 25.5}},   // sides through pixel centres
        {{50, 3}, {97, 50}, {50, 97}, {3, 50}},                 // 45°
        {{10, 10.25}, {300, 12.75}, {300.5, 13.5}, {10.5, 11}}, // a sliver
    };
    for (const QuadCorners& quad : quads) {
        SCOPED_TRACE(testing::Message() << quad.topLeft.x() << "," << quad.topLeft.y());
        WarpLayer layer(boundsOf(quad).adjusted(-2, -2, 2, 2));
        ASSERT_TRUE(addWarpedImage(layer, solid(37, 23, {255, 255, 255, 255}), quad));
        const QRect clip = layer.clip();
        for (const bool rows : {true, false}) {
            double squares = 0;
            int count = 0;
            for (int band = rows ? clip.top() : clip.left();
                 band <= (rows ? clip.bottom() : clip.right()); ++band) {
                double covered = 0;
                for (int i = rows ? clip.left() : clip.top();
                     i <= (rows ? clip.right() : clip.bottom()); ++i)
                    covered +=
                        (rows ? pixelOf(layer, i, band) : pixelOf(layer, band, i))[3] / 255.0;
                const double error = covered - areaWithinBand(quad, rows, band);
                squares += error * error;
                ++count;
            }
            EXPECT_LE(std::sqrt(squares / count), 0.02) << (rows ? "rows" : "columns");
            EXPECT_LE(std::sqrt(squares / count), 1e-4) << (rows ? "rows" : "columns");
        }
    }
}

// A picture placed at whole pixels, unscaled, comes back byte for byte: the
// layer holds its premultiplied bytes, and composed over any colour its opaque
// pixels are their own. Clipping changes nothing of what stays.
TEST(PerspectiveWarp, APictureAtWholePixelsIsCopiedExactly)
{
    const QImage source = sourceOf(29, 17, [](int x, int y) {
        const uint8_t alpha = uint8_t((x * 37 + y * 11) % 3 == 0 ? 255 : (x * 13 + y * 7) % 256);
        const auto channel = [&](int k) {
            return uint8_t((x * 31 + y * 17 + k * 101) % (alpha + 1));
        };
        return std::array<uint8_t, 4>{channel(0), channel(1), channel(2), alpha};
    });
    const struct {
        QPoint at;
        QRect clip;
    } cases[] = {
        {{0, 0}, {0, 0, 29, 17}},         {{5, 3}, {0, 0, 40, 30}},
        {{-7, -4}, {0, 0, 40, 30}},       // cut by the clip's top left
        {{20, 19}, {0, 0, 40, 30}},       // and its bottom right
        {{-1000, 3}, {-1010, 0, 50, 30}}, // left of the output's first column
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        WarpLayer layer(c.clip);
        ASSERT_TRUE(addWarpedImage(layer, source, placedAt(c.at.x(), c.at.y(), 29, 17)));
        for (int y = c.clip.top(); y <= c.clip.bottom(); ++y) {
            std::vector<uint8_t> over;
            if (c.clip.left() >= 0) {
                over.resize(3 * size_t(c.clip.right() + 1));
                compositeRowOverColor(layer, y, makeColorRef(10, 200, 30), over.data());
            }
            for (int x = c.clip.left(); x <= c.clip.right(); ++x) {
                const QPoint s(x - c.at.x(), y - c.at.y());
                const bool inside = source.rect().contains(s);
                const float* got = pixelOf(layer, x, y);
                for (int k = 0; k < 4; ++k)
                    ASSERT_EQ(got[k], inside ? source.constScanLine(s.y())[4 * s.x() + k] : 0)
                        << x << "," << y << " channel " << k;
                if (inside && source.constScanLine(s.y())[4 * s.x() + 3] == 255 && !over.empty()) {
                    const uint8_t* bgr = over.data() + 3 * x;
                    const uint8_t* rgba = source.constScanLine(s.y()) + 4 * s.x();
                    ASSERT_EQ(bgr[2], rgba[0]);
                    ASSERT_EQ(bgr[1], rgba[1]);
                    ASSERT_EQ(bgr[0], rgba[2]);
                }
            }
        }
    }
}

// A box's front and spine share a side: added into one layer, the pixels
// along it are covered exactly once, with neither a gap nor a doubled edge;
// the same for their reflections, which wind the other way.
TEST(PerspectiveWarp, FacesSharingASideCoverItOnce)
{
    for (const double angle : {15.0, 35.0, 60.0}) {
        SCOPED_TRACE(testing::Message() << angle << " degrees");
        const BoxFaces box = boxFaces({300, 240, 80, angle, 900, 0.8, {200.3, 150.6}});
        for (const bool mirrored : {false, true}) {
            const QuadCorners& front = mirrored ? box.frontReflection : box.front;
            const QuadCorners& spine = mirrored ? box.spineReflection : box.spine;
            WarpLayer layer(QRect(0, 0, 400, 500));
            ASSERT_TRUE(addWarpedImage(layer, solid(300, 240, {200, 40, 10, 255}), front));
            ASSERT_TRUE(addWarpedImage(layer, solid(80, 240, {10, 40, 200, 255}), spine));
            // Pixels along the shared side, away from its ends: their alpha is
            // the area of both faces in them.
            const QPointF top = mirrored ? front.bottomLeft : front.topLeft;
            const QPointF bottom = mirrored ? front.topLeft : front.bottomLeft;
            int checked = 0, whole = 0;
            for (int y = int(std::ceil(top.y())) + 2; y < int(bottom.y()) - 2; ++y) {
                const double x =
                    top.x() + (y + 0.5 - top.y()) * (bottom.x() - top.x()) / (bottom.y() - top.y());
                for (int dx = -2; dx <= 2; ++dx) {
                    const QRectF square(int(x) + dx, y, 1, 1);
                    const double covered = areaWithin(front, square) + areaWithin(spine, square);
                    ASSERT_NEAR(pixelOf(layer, int(x) + dx, y)[3], 255 * covered, 1e-3)
                        << int(x) + dx << "," << y;
                    ++checked;
                    whole += covered > 1 - 1e-9;
                }
            }
            // The shared side is crossed: most of those pixels are whole.
            EXPECT_GT(whole, checked / 2);
            EXPECT_GT(checked, 500);
        }
    }
}

// Premultiplied resampling: whatever colour the transparent pixels held
// before they were keyed, nothing of it reaches a pixel of the face, shrunk,
// enlarged or turned; every pixel keeps the opaque part's hue.
TEST(PerspectiveWarp, TransparentPixelsLendNoColour)
{
    // A red picture with transparent holes: a block, a grid of lines and single pixels.
    const QImage source = sourceOf(64, 48, [](int x, int y) {
        const bool hole = (x > 20 && x < 40 && y > 10 && y < 30) || x % 7 == 0 || (x + y) % 11 == 0;
        return hole ? std::array<uint8_t, 4>{0, 0, 0, 0} : std::array<uint8_t, 4>{200, 60, 30, 255};
    });
    const QuadCorners quads[] = {
        placedAt(3.3, 2.7, 640, 480),                       // enlarged ten times
        placedAt(1.5, 1.25, 21, 16),                        // shrunk three times
        {{30, 5}, {90, 40}, {60, 92}, {0, 57}},             // turned
        boxFaces({64, 48, 10, 60, 200, 2, {80, 60}}).front, // in perspective
    };
    for (const QuadCorners& quad : quads) {
        SCOPED_TRACE(testing::Message() << quad.topLeft.x() << "," << quad.topLeft.y());
        WarpLayer layer(boundsOf(quad));
        ASSERT_TRUE(addWarpedImage(layer, source, quad));
        int coloured = 0;
        for (int y = layer.clip().top(); y <= layer.clip().bottom(); ++y)
            for (int x = layer.clip().left(); x <= layer.clip().right(); ++x) {
                const float* p = pixelOf(layer, x, y);
                if (p[3] < 1)
                    continue;
                ++coloured;
                ASSERT_NEAR(p[0] / p[3], 200 / 255.0, 1e-4) << x << "," << y;
                ASSERT_NEAR(p[1] / p[3], 60 / 255.0, 1e-4) << x << "," << y;
                ASSERT_NEAR(p[2] / p[3], 30 / 255.0, 1e-4) << x << "," << y;
            }
        EXPECT_GT(coloured, 100);
    }
}

// Enlarged, a picture is smooth, not blocky: a black and white checkerboard
// of 4 × 4 pixels enlarged 16 times, straight or turned, changes by no more
// than a step of its cubic from one output pixel to the next.
TEST(PerspectiveWarp, AnEnlargedPictureIsSmooth)
{
    const QImage board = sourceOf(4, 4, [](int x, int y) { return grey((x + y) % 2 ? 255 : 0); });
    const QuadCorners quads[] = {
        placedAt(0, 0, 64, 64),
        placedAt(0.37, 0.81, 64, 64),
        {{32, 0}, {64, 32}, {32, 64}, {0, 32}},
        boxFaces({4, 4, 1, 35, 12, 16, {40, 40}}).front,
    };
    for (const QuadCorners& quad : quads) {
        SCOPED_TRACE(testing::Message() << quad.topLeft.x() << "," << quad.topLeft.y());
        WarpLayer layer(boundsOf(quad));
        ASSERT_TRUE(addWarpedImage(layer, board, quad));
        float steepest = 0;
        for (int y = layer.clip().top(); y <= layer.clip().bottom(); ++y)
            for (int x = layer.clip().left(); x < layer.clip().right(); ++x) {
                if (depthInside(quad, QPointF(x + 0.5, y + 0.5)) < 1.5 ||
                    depthInside(quad, QPointF(x + 1.5, y + 0.5)) < 1.5)
                    continue;
                steepest = std::max(
                    steepest, std::fabs(pixelOf(layer, x + 1, y)[1] - pixelOf(layer, x, y)[1]));
            }
        // Catmull-Rom's steepest slope across a step is 1.25 of its height a source pixel.
        EXPECT_LT(steepest, 1.3f * 255 / 16 * 1.5f);
        EXPECT_GT(steepest, 0);
    }
}

// A map without a sensible picture of the rectangle draws nothing and says
// so; sizes and places that are merely extreme draw what they cover, quickly
// and within memory of the clip and source.
TEST(PerspectiveWarp, DegenerateMapsDrawNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QImage picture = solid(40, 30, {100, 150, 200, 255});
    const struct {
        const char* name;
        QImage source;
        QuadCorners quad;
        QRect clip;
        bool drawn;
    } cases[] = {
        {"three corners in a line",
         picture,
         {{0, 0}, {10, 10}, {20, 20}, {0, 20}},
         {0, 0, 50, 50},
         false},
        {"all corners at one point",
         picture,
         {{5, 5}, {5, 5}, {5, 5}, {5, 5}},
         {0, 0, 50, 50},
         false},
        {"crossed sides (a bow tie)",
         picture,
         {{0, 0}, {40, 0}, {0, 30}, {40, 30}},
         {0, 0, 50, 50},
         false},
        {"a corner inside (a dart)",
         picture,
         {{0, 0}, {40, 0}, {10, 10}, {0, 30}},
         {0, 0, 50, 50},
         false},
        // The plane of the rectangle crosses the camera's: its corners
        // project to a quad that folds over itself.
        {"across the horizon",
         picture,
         {{10, 10}, {40, 10}, {-200, 400}, {200, 400}},
         {0, 0, 50, 50},
         false},
        {"a corner not a number",
         picture,
         {{nan, 0}, {40, 0}, {40, 30}, {0, 30}},
         {0, 0, 50, 50},
         false},
        {"a corner at infinity",
         picture,
         {{0, 0}, {inf, 0}, {40, 30}, {0, 30}},
         {0, 0, 50, 50},
         false},
        {"corners beyond 2^30",
         picture,
         {{-1e12, -1e12}, {1e12, -1e12}, {1e12, 1e12}, {-1e12, 1e12}},
         {0, 0, 50, 50},
         false},
        {"far corners a 10^12th as near",
         picture,
         {{0, 0}, {1e-10, 0}, {1e-10 + 1e-22, 1e-10}, {0, 30}},
         {0, 0, 50, 50},
         false},
        {"an empty source", QImage(), placedAt(0, 0, 40, 30), {0, 0, 50, 50}, false},
        {"an empty clip", picture, placedAt(0, 0, 40, 30), {}, false},
        {"a quad 10^-6 pixels wide", picture, placedAt(3.2, 4.1, 1e-6, 1e-6), {0, 0, 50, 50}, true},
        {"mostly outside the clip",
         picture,
         {{-1e8, -1e8}, {1e8, -3e7}, {2e8, 4e8}, {-3e7, 5e7}},
         {0, 0, 50, 50},
         true},
        {"near the horizon", picture, {{0, 0}, {49, 24}, {49, 25}, {0, 49}}, {0, 0, 50, 50}, true},
        {"a 1 × 1 colour filling a vast quad",
         solid(1, 1, {9, 9, 9, 9}),
         placedAt(-1e9, -1e9, 2e9, 2e9),
         {0, 0, 50, 50},
         true},
        {"a long source into a few pixels",
         solid(200000, 1, {255, 0, 0, 255}),
         placedAt(0, 0, 10, 10),
         {0, 0, 50, 50},
         true},
        {"a large source into one pixel",
         solid(2000, 2000, {255, 0, 0, 255}),
         placedAt(1, 1, 1, 1),
         {0, 0, 50, 50},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WarpLayer layer(c.clip);
        EXPECT_EQ(addWarpedImage(layer, c.source, c.quad), c.drawn);
        float largest = 0;
        for (int y = layer.clip().top(); y <= layer.clip().bottom(); ++y)
            for (int x = layer.clip().left(); x <= layer.clip().right(); ++x)
                for (int k = 0; k < 4; ++k) {
                    const float v = pixelOf(layer, x, y)[k];
                    ASSERT_TRUE(std::isfinite(v));
                    ASSERT_GE(v, 0);
                    largest = std::max(largest, v);
                }
        if (!c.drawn) {
            EXPECT_EQ(largest, 0);
        }
        EXPECT_LE(largest, 255.001f);
    }
}

// The same input gives the same bytes, on any number of threads.
TEST(PerspectiveWarp, TheSameInputGivesTheSameBytesOnAnyThreads)
{
    const BoxFaces box = boxFaces({512, 384, 100, 35, 1536, 0.6, {300, 250}});
    const QImage source = stripes(512, 384);
    std::vector<std::vector<float>> runs;
    for (const unsigned threads : {1u, 1u, 2u, 3u, 8u, 0u}) {
        WarpLayer layer(QRect(0, 0, 600, 600));
        for (const QuadCorners* face : {&box.front, &box.frontReflection})
            ASSERT_TRUE(addWarpedImage(layer, source, *face, threads));
        runs.emplace_back(layer.row(0), layer.row(0) + 600 * 600 * 4);
    }
    for (size_t run = 1; run < runs.size(); ++run)
        EXPECT_EQ(std::memcmp(runs[0].data(), runs[run].data(), runs[0].size() * sizeof(float)), 0)
            << "run " << run;
}

// The layer composites as premultiplied colour over what is behind it: over a
// row's colour, over its own pixels, and over transparent-cover RGBA, whose
// colour is not premultiplied.
TEST(WarpLayer, CompositesAsPremultipliedColourOverWhatIsBehind)
{
    const struct {
        std::array<float, 4> layer; // premultiplied red, green, blue, alpha
        std::array<uint8_t, 3> behind;
        uint8_t behindAlpha;
        std::array<uint8_t, 3> overBgr;  // red, green, blue
        std::array<uint8_t, 4> overRgba; // red, green, blue, alpha
    } cases[] = {
        {{0, 0, 0, 0}, {10, 20, 30}, 255, {10, 20, 30}, {10, 20, 30, 255}},
        {{200, 100, 50, 255}, {10, 20, 30}, 255, {200, 100, 50}, {200, 100, 50, 255}},
        {{100, 50, 25, 127.5f}, {200, 100, 0}, 255, {200, 100, 25}, {200, 100, 25, 255}},
        // Over nothing, the layer's own colour comes out unpremultiplied.
        {{100, 50, 25, 127.5f}, {200, 100, 0}, 0, {200, 100, 25}, {200, 100, 50, 128}},
        {{0, 0, 0, 0}, {7, 8, 9}, 0, {7, 8, 9}, {0, 0, 0, 0}},
        // Half over half: alpha 0.75.
        {{127.5f, 0, 0, 127.5f}, {0, 0, 255}, 128, {127, 0, 128}, {170, 0, 85, 192}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.layer[0] << "," << c.layer[3] << " over " << int(c.behindAlpha));
        WarpLayer layer(QRect(1, 0, 1, 1));
        std::copy(c.layer.begin(), c.layer.end(), layer.row(0));
        const ColorRef behind = makeColorRef(c.behind[0], c.behind[1], c.behind[2]);
        uint8_t overColor[6] = {1, 2, 3, 0, 0, 0};
        compositeRowOverColor(layer, 0, behind, overColor);
        uint8_t overPixels[6] = {1, 2, 3, c.behind[2], c.behind[1], c.behind[0]};
        compositeRowOverPixels(layer, 0, overPixels);
        uint8_t overRgba[8] = {1, 2, 3, 4, c.behind[0], c.behind[1], c.behind[2], c.behindAlpha};
        compositeRowOverRgba(layer, 0, overRgba);
        // Pixel 0 lies outside the clip and stays.
        EXPECT_EQ(overColor[0], 1);
        EXPECT_EQ(overRgba[3], 4);
        if (c.behindAlpha == 255) {
            EXPECT_EQ((std::array<uint8_t, 3>{overColor[5], overColor[4], overColor[3]}),
                      c.overBgr);
            EXPECT_EQ((std::array<uint8_t, 3>{overPixels[5], overPixels[4], overPixels[3]}),
                      c.overBgr);
        }
        EXPECT_EQ((std::array<uint8_t, 4>{overRgba[4], overRgba[5], overRgba[6], overRgba[7]}),
                  c.overRgba);
    }
}
