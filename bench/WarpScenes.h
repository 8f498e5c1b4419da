#pragma once

#include "BoxView.h"
#include "ProjectiveMap.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

// The box covers that the warp is measured on, shared by its benchmark and by
// the tool that sets ImageMagick the same work (bench/imagemagick-warp.sh).
namespace quill {

struct WarpScene {
    QString name;
    QSize cover;
    test::BoxView view;
    // Front, spine, front's reflection, spine's reflection.
    std::vector<QuadCorners> faces;
    // The box and its reflection within the cover: the layer's clip.
    QRect bounds;
};

// "large": a 1600 × 1200 front turned 35° with a 300-pixel spine on a 3840 ×
// 2160 cover; "small": a 640 × 480 front, angle 35, depth 100 on 800 × 600.
WarpScene largeBoxScene();
WarpScene smallBoxScene();
// "stripes": the front of the warp's ripple test (512 × 384, turned 60°).
WarpScene stripesScene();

// The sources of a scene's front and spine: the bench picture with its keyed
// colour transparent, premultiplied; the stripes scene's are one-pixel columns.
QImage frontSource(const WarpScene& scene);
QImage spineSource(const WarpScene& scene);

// The smallest rectangle of whole pixels that holds every corner of the quads, within `within`.
QRect boundsOf(const std::vector<QuadCorners>& quads, const QRect& within);

} // namespace quill
