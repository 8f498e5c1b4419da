#pragma once

#include <cstdint>

namespace quill {

class MainWindow;

// The preview fit that applySize asks for: refits the preview to the cover's
// proportions from its current bounds (see fitPreview), with the window's
// outer size, frame and title bar included, and the title line's height, then moves
// and resizes the preview. Its image takes the new size at the next drawing.
// A preview collapsed to 0 pixels wide or high is fitted from the window's
// initial preview box instead, when the cover has both sides above 0.
// Where the window has no frame yet (not shown, or a platform without
// decorations) the outer size is the client size.
void fitPreviewToCover(MainWindow& window, int32_t coverWidth, int32_t coverHeight);

} // namespace quill
