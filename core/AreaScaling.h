#pragma once

#include "Color.h"
#include "Surface.h"

#include <QSize>

namespace quill {

// The size a picture of `picture` takes to fit inside `box`, keeping its
// proportions: its own size when it already fits (pictures are never made
// larger), else the largest size within the box, each side rounded to the
// nearest pixel and at least 1. Both sizes hold positive sides.
QSize sizeFittedInside(QSize picture, QSize box);

// The picture scaled down to sizeFittedInside(its size, box) by area
// averaging: each new pixel is the mean of the old pixels it covers, weighted
// by how much of each it covers, so that fine detail (text, one-pixel lines)
// greys out evenly instead of flickering in and out as it would with
// sampling. Pixels in the transparent colour `key` stand for no colour: a new
// pixel that they cover less than half of is the mean of the others, one
// they cover at least half of takes the key, as the alpha rule of opening a
// picture has it. A picture that already fits comes back unchanged.
Surface scaledDownToFit(Surface picture, QSize box, ColorRef key);

} // namespace quill
