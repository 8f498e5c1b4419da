#pragma once

#include <cstdint>

namespace quill {

// The preview's bounds in the window's client area.
struct PreviewBox {
    int32_t left, top, width, height;
    friend bool operator==(const PreviewBox&, const PreviewBox&) = default;
};

// Width of the page panels' column, which the preview is centred beside.
inline constexpr int32_t PagePanelColumnWidth = 300;

// Fits the preview box `current` to the cover's proportions. A landscape
// cover (W > H) refits the height from the width and centres the box
// vertically; any other cover refits the width from the height and centres
// it horizontally beside the page panels. The dimension that is not refitted
// keeps what `current` holds.
//
// The quotient comes first, then the product, both in extended precision,
// rounded to nearest with ties to even; halvings truncate toward zero. The
// outer sizes are those of the whole window, frame and title bar included.
// Dividing by a zero cover side throws "Invalid floating point operation"
// when the preview side is 0 too, "Floating point division by zero" otherwise.
PreviewBox fitPreview(PreviewBox current, int32_t coverWidth, int32_t coverHeight,
                      int32_t windowOuterWidth, int32_t windowOuterHeight, int32_t captionHeight);

} // namespace quill
