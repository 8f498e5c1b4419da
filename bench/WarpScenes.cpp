/*
 * Builds fixed box scenes and the images to be warped onto their faces. A scene function passes a
 * cover size and a view to sceneOf, which derives the four face quads and their bounds. The image
 * functions later take their sizes from that same view, so a source and its face agree. The
 * scene's name also selects the kind of image.
 */
#include "WarpScenes.h"

#include "BenchPicture.h"

#include <algorithm>
#include <cmath>

namespace quill {
namespace {

WarpScene sceneOf(const QString& name, QSize cover, const test::BoxView& view)
{
    const test::BoxFaces box = test::boxFaces(view);
    // Callers index the faces by position, so the order must stay front, spine, front reflection,
    // spine reflection. The bounds start empty and are filled from these faces next.
    WarpScene scene{
        name, cover, view, {box.front, box.spine, box.frontReflection, box.spineReflection}, {}};
    scene.bounds = boundsOf(scene.faces, QRect(QPoint(0, 0), cover));
    return scene;
}

QImage keyedPicture(int32_t width, int32_t height)
{
    const Surface picture = benchPicture(width, height);
    QImage rgba(width, height, QImage::Format_RGBA8888_Premultiplied);
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = picture.rowAddress(y);
        uint8_t* out = rgba.scanLine(y);
        for (int32_t x = 0; x < width; ++x, in += 3, out += 4) {
            // Keyed pixels become four zero bytes, as premultiplied colour must be zero where
            // alpha is zero. The others are opaque, so their colours need no scaling, only
            // swapping from blue-first to red-first.
            const bool keyed = in[0] == 255 && in[1] == 0 && in[2] == 255;
            out[0] = keyed ? 0 : in[2];
            out[1] = keyed ? 0 : in[1];
            out[2] = keyed ? 0 : in[0];
            out[3] = keyed ? 0 : 255;
        }
    }
    return rgba;
}

QImage stripes(int32_t width, int32_t height)
{
    QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
    // setPixel takes alpha, red, green, blue values whatever the image's byte order. Even columns
    // are black and odd ones white, each one pixel wide.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image.setPixel(x, y, x % 2 ? 0xffffffffu : 0xff000000u);
    return image;
}

} // namespace

WarpScene largeBoxScene()
{
    return sceneOf(QStringLiteral("large"), {3840, 2160},
                   {1600, 1200, 300, 35, 4800, 0.75, {2000, 600}});
}

WarpScene smallBoxScene()
{
    return sceneOf(QStringLiteral("small"), {800, 600}, {640, 480, 100, 35, 1920, 0.5, {420, 180}});
}

WarpScene stripesScene()
{
    return sceneOf(QStringLiteral("stripes"), {800, 600},
                   {512, 384, 100, 60, 1536, 0.6, {400, 300}});
}

QImage frontSource(const WarpScene& scene)
{
    const int32_t w = int32_t(scene.view.frontWidth), h = int32_t(scene.view.frontHeight);
    // Any name other than "stripes" gets the keyed picture.
    return scene.name == QLatin1String("stripes") ? stripes(w, h) : keyedPicture(w, h);
}

QImage spineSource(const WarpScene& scene)
{
    const int32_t d = int32_t(scene.view.depth), h = int32_t(scene.view.frontHeight);
    return scene.name == QLatin1String("stripes") ? stripes(d, h) : keyedPicture(d, h);
}

QRect boundsOf(const std::vector<QuadCorners>& quads, const QRect& within)
{
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (const QuadCorners& q : quads)
        for (const QPointF& p : {q.topLeft, q.topRight, q.bottomRight, q.bottomLeft}) {
            left = std::min(left, p.x());
            top = std::min(top, p.y());
            right = std::max(right, p.x());
            bottom = std::max(bottom, p.y());
        }
    // QRect's second corner is inclusive, hence the - 1: x from 10.2 to 20.5 gives columns 10 to
    // 20, while a right edge at exactly 20 ends at column 19.
    const QRect bounds(QPoint(int(std::floor(left)), int(std::floor(top))),
                       QPoint(int(std::ceil(right)) - 1, int(std::ceil(bottom)) - 1));
    return bounds.intersected(within);
}

} // namespace quill
