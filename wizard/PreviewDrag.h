#pragma once

#include "ImageRecord.h"

#include <Qt>
#include <cstdint>

namespace quill {

class Composer;
class MainWindow;

// A preview coordinate on the cover: position × coverSize ÷ previewSize. The
// product wraps as a signed 32-bit integer, the quotient is taken in extended
// precision and rounded to nearest, ties to even (2.5 → 2, 7.5 → 8). A
// preview size of 0 throws "Floating point division by zero", or "Invalid
// floating point operation" when the product is 0 too.
int32_t previewToCover(int32_t position, int32_t coverSize, int32_t previewSize);

// Whether a cover position grabs the picture: both ranges are inclusive, so
// the column left + width and the row top + height, one past the picture's
// last, still count.
bool hitsPicture(const ImageRecord& picture, int32_t cx, int32_t cy);

// Whether any pixel of the picture lies on the cover.
bool pictureOnCover(const ImageRecord& picture, const ImageRecord& cover);

// The preview and dragging the picture in it. The preview shows the whole
// cover scaled into its own image; a press on the picture starts a drag, and
// every move of a drag shifts the picture by the difference of two mapped
// positions, recomposes the whole cover and redraws the preview.
//
// The preview keeps receiving moves and the release after a press, also
// outside itself (the toolkit's implicit grab, for any button), so a drag can
// carry the picture beyond the cover's edges.
class PreviewDrag {
public:
    PreviewDrag(MainWindow& window, Composer& composer);

    // Scaled copy (nearest sample) of the whole cover into the preview's whole
    // image, repainted on the screen before returning; while the preview is
    // hidden only the image changes.
    void showPreview();

    // Position relative to the preview's top-left corner; any button. A hit
    // starts the drag anew, held by `button`; a miss changes nothing. While
    // no part of the picture is on the cover, any press is a hit. Neither
    // recomposes.
    void startDrag(int32_t x, int32_t y, Qt::MouseButton button);

    // During a drag: moves the picture and the drag position, then runs the
    // background, shadow and caption/picture/reflection passes and
    // showPreview, also when the mapped position did not change. A move
    // without the drag's button held ends the drag instead (its release went
    // elsewhere, such as to a message box), and so does a failing pass, which
    // leaves the new position and the unredrawn preview.
    void dragTo(int32_t x, int32_t y, Qt::MouseButtons held);

    // Any button's release ends the drag.
    void endDrag();

    bool dragging = false;
    // The cover position of the mouse when the drag started or last moved.
    int32_t dragX = 0;
    int32_t dragY = 0;

private:
    Qt::MouseButton dragButton_ = Qt::NoButton;
    MainWindow& window_;
    Composer& composer_;
};

} // namespace quill
