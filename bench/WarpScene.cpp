// What bench/imagemagick-warp.sh needs to set ImageMagick the warp's work:
//   warp_scene write SCENE FOLDER   the scene's front and spine as PNG files
//   warp_scene points SCENE FACE    the face's "-distort Perspective" control
//                                   points (FACE: front, spine)
//   warp_scene ripple FILE          the ripple of FILE, the stripes scene's
//                                   front drawn over black on its 800 × 600
//                                   cover, measured as the warp's test does,
//                                   beside ours
// SCENE: large, small or stripes.

#include "BoxView.h"
#include "PerspectiveWarp.h"
#include "WarpScenes.h"

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace quill;

namespace {

WarpScene sceneNamed(const char* name)
{
    if (std::strcmp(name, "large") == 0)
        return largeBoxScene();
    if (std::strcmp(name, "small") == 0)
        return smallBoxScene();
    return stripesScene();
}

// Over the pixels whose centres lie at least 3 pixels inside the quad, the
// largest minus the least green level, as a share of 255.
double rippleOf(const QImage& cover, const QuadCorners& quad)
{
    int least = 255, largest = 0;
    for (int y = 0; y < cover.height(); ++y)
        for (int x = 0; x < cover.width(); ++x) {
            if (test::depthInside(quad, QPointF(x + 0.5, y + 0.5)) < 3)
                continue;
            const int green = qGreen(cover.pixel(x, y));
            least = std::min(least, green);
            largest = std::max(largest, green);
        }
    return double(largest - least) / 255;
}

QImage oursOverBlack(const WarpScene& scene)
{
    WarpLayer layer(QRect(QPoint(0, 0), scene.cover));
    addWarpedImage(layer, frontSource(scene), scene.faces[0]);
    QImage cover(scene.cover, QImage::Format_BGR888);
    for (int y = 0; y < cover.height(); ++y)
        compositeRowOverColor(layer, y, makeColorRef(0, 0, 0), cover.scanLine(y));
    return cover;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && !(argc == 3 && std::strcmp(argv[1], "ripple") == 0)) {
        std::fprintf(stderr, "usage: %s write SCENE FOLDER | points SCENE FACE | ripple FILE\n",
                     argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "ripple") == 0) {
        const WarpScene scene = stripesScene();
        const QImage theirs(QString::fromLocal8Bit(argv[2]));
        if (theirs.size() != scene.cover) {
            std::fprintf(stderr, "%s: not an 800 × 600 picture\n", argv[2]);
            return 1;
        }
        std::printf("%.4f (ours %.4f)\n", rippleOf(theirs, scene.faces[0]),
                    rippleOf(oursOverBlack(scene), scene.faces[0]));
        return 0;
    }
    const WarpScene scene = sceneNamed(argv[2]);
    if (std::strcmp(argv[1], "write") == 0) {
        const QString folder = QString::fromLocal8Bit(argv[3]);
        const bool written = frontSource(scene).save(folder + QStringLiteral("/front.png")) &&
                             spineSource(scene).save(folder + QStringLiteral("/spine.png"));
        return written ? 0 : 1;
    }
    const bool spine = std::strcmp(argv[3], "spine") == 0;
    const QuadCorners& face = scene.faces[spine ? 1 : 0];
    const double width = spine ? scene.view.depth : scene.view.frontWidth;
    const double height = scene.view.frontHeight;
    std::printf("0,0 %.6f,%.6f %.6f,0 %.6f,%.6f %.6f,%.6f %.6f,%.6f 0,%.6f %.6f,%.6f\n",
                face.topLeft.x(), face.topLeft.y(), width, face.topRight.x(), face.topRight.y(),
                width, height, face.bottomRight.x(), face.bottomRight.y(), height,
                face.bottomLeft.x(), face.bottomLeft.y());
    return 0;
}
