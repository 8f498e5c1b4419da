#pragma once

#include <cstdint>

namespace quill {

class MainWindow;

// The preview fit that applySize asks for: fits the window's initial preview
// box, the picture area as the window lays it out, to the cover's proportions
// (see fitPreview), with the window's outer size, frame and title bar
// included, and the title line's height, then moves and resizes the preview.
// Every fit starts from that box, so no change of proportions narrows the
// next. Its image takes the new size at the next drawing. Where the window
// has no frame yet (not shown, or a platform without decorations) the outer
// size is the client size.
void fitPreviewToCover(MainWindow& window, int32_t coverWidth, int32_t coverHeight);

} // namespace quill
