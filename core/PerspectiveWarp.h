#pragma once

#include "ProjectiveMap.h"
#include "WarpLayer.h"

#include <QImage>

namespace quill {

// A picture warped into any convex quad of the output: the front or spine of a
// box standing in perspective, or its reflection. It knows nothing of boxes:
// the caller says where the four corners of the whole source land.
//
// How a box is drawn with it:
//   WarpLayer layer(the box's bounding rectangle within the cover);
//   addWarpedImage(layer, front, frontCorners);
//   addWarpedImage(layer, spine, spineCorners);   // shares a side with the front
//   ... the reflections in a layer of their own, faded as the cover wants;
//   for each row y of the clip: compositeRowOverColor(layer, y, background(y), row(y)).
// Faces that share a side must give its two corners as the very same numbers;
// they then cover its pixels by shares that add up to 1.
//
// Each output pixel gets (FootprintFilter) the average of the source over its
// footprint, the map's local linear part applied to a Catmull-Rom cubic along
// the output's axes, computed from the source's own pixels in premultiplied
// alpha, so transparent pixels (alpha 0) give no colour to their neighbours.
// It was chosen over mip levels and summed-area tables, whose box pre-filters
// blur and alias more, and costs about 16 reads for each output pixel plus 16
// for each source pixel the face shrinks away; see docs/architecture.md for the
// measured figures. Its edges are antialiased by the exact area of the quad
// inside each pixel (QuadCoverage), and that share multiplies the pixel's
// colour and alpha before it is added to the layer.
//
// The result depends only on the arguments: the same bytes on every run and
// with any number of threads. `threads` 0 draws a large face on as many
// threads as the machine has (at most 8), a small one on the caller's; any
// other number (at most 8) is used as it is. Rows are dealt out in turn.
// Nothing is drawn, and false returned, for an empty source or clip or a map
// that ProjectiveMap refuses (a quad that is not strictly convex, such as one
// whose plane crosses the horizon; corners beyond ±2^30 or not finite). Work:
// rows of the quad within the clip only; memory: a few numbers per clip
// column, and a converted copy of a source in another format than
// QImage::Format_RGBA8888_Premultiplied.
bool addWarpedImage(WarpLayer& layer, const QImage& source, const QuadCorners& corners,
                    unsigned threads = 0);

} // namespace quill
