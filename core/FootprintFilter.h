#pragma once

#include "ProjectiveMap.h"

#include <cstdint>

namespace quill {

// One output pixel's weighted average of a premultiplied RGBA source.
//
// The filter is Catmull-Rom's cubic, separable along the output's axes: a
// source pixel whose centre lands (dx, dy) output pixels from the output
// pixel's centre, by the map's local linear part, weighs k(dx) k(dy). The
// output's pixels are squares on the output's grid, so that is the shape
// their pre-filter should have (an elliptical average takes a round one).
// Where the map enlarges, along either axis of the footprint, the footprint is
// widened to one source pixel there, and the cubic interpolates: an image
// moved by whole pixels comes back exactly, and an enlarged one is smooth.
// Catmull-Rom keeps more of the detail below the output's Nyquist rate than
// the cubic of ImageMagick's elliptical average (Robidoux's) and lets through
// less than 0.01 of any frequency of a pixel or more.
//
// Source pixels outside the image are left out and the weights that remain
// scaled back to 1, and the filter's centre is kept within the outermost
// pixels' centres, so a face's edge has the colour of its own rim, never a
// fade. Cost: 16 source pixels for an enlarged footprint, 16 / (the map's
// local area scale) for a shrunk one; a footprint of more than 65536 source
// pixels takes every n-th row and column so that it reads at most about that
// many.
class FootprintFilter {
public:
    // A view of the source: `rows` RGBA bytes, premultiplied, `stride` bytes apart.
    FootprintFilter(const uint8_t* pixels, int64_t stride, int32_t width, int32_t height);

    // The average over the footprint of the output pixel whose centre maps to
    // `local`, as premultiplied red, green, blue and alpha on 0..255, alpha
    // within 0..255 and colour within 0..alpha.
    void average(const ProjectiveMap::Local& local, float rgba[4]) const;

private:
    const uint8_t* pixels_;
    int64_t stride_;
    int32_t width_;
    int32_t height_;
    // A footprint wider than this many source pixels is no different from the
    // whole source once clipped to it.
    double widest_;
};

} // namespace quill
