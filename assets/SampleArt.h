#pragma once

#include "Surface.h"

namespace quill {

// Size of the built-in sample picture.
inline constexpr int32_t SampleWidth = 480;
inline constexpr int32_t SampleHeight = 360;

// Draws the built-in sample picture: a stylised application window with a
// title bar, a sidebar and some content, on the default transparent colour
// (255, 0, 255), which shows around its rounded corners.
Surface drawSampleArt();

} // namespace quill
