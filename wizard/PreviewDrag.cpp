/*
 * Turns mouse positions on the preview into shifts of the picture on the cover. startDrag stores
 * the mapped position of the press, dragTo moves the picture by the change since the stored
 * position and then replaces it, and endDrag only clears the flag that lets dragTo work.
 */
#include "PreviewDrag.h"

#include "Arith.h"
#include "Composer.h"
#include "Failure.h"
#include "MainWindow.h"
#include "Messages.h"

namespace quill {

int32_t previewToCover(int32_t position, int32_t coverSize, int32_t previewSize)
{
    const int32_t product = wrapMul(position, coverSize);
    if (previewSize == 0)
        throw Failure(product == 0 ? msg::invalidFloatOperation() : msg::floatDivisionByZero());
    // For example, position 150 on a preview 300 wide over a cover 1000 wide gives 150000 / 300 =
    // 500.
    return roundToInt32(static_cast<long double>(product) / static_cast<long double>(previewSize));
}

bool hitsPicture(const ImageRecord& picture, int32_t cx, int32_t cy)
{
    if (cx < picture.left || cx > wrapAdd(picture.left, picture.width))
        return false;
    if (cy < picture.top || cy > wrapAdd(picture.top, picture.height))
        return false;
    return true;
}

bool pictureOnCover(const ImageRecord& picture, const ImageRecord& cover)
{
    // In 64 bits: a picture dragged far enough has sides no 32-bit sum holds.
    const auto overlaps = [](int64_t start, int64_t length, int64_t coverLength) {
        // With length 5, start -4 still leaves one column on the cover, while start -5 sums to 0
        // and leaves none.
        return length > 0 && start < coverLength && start + length > 0;
    };
    return overlaps(picture.left, picture.width, cover.width) &&
           overlaps(picture.top, picture.height, cover.height);
}

PreviewDrag::PreviewDrag(MainWindow& window, Composer& composer)
    : window_(window), composer_(composer)
{}

void PreviewDrag::showPreview()
{
    window_.preview()->drawFrom(*composer_.cover.bitmap);
}

void PreviewDrag::startDrag(int32_t x, int32_t y, Qt::MouseButton button)
{
    // Both mappings can throw, so they run before any drag member is written.
    const int32_t cx = previewToCover(x, composer_.cover.width, window_.preview()->width());
    const int32_t cy = previewToCover(y, composer_.cover.height, window_.preview()->height());
    // A picture wholly off the cover has nothing to press on: any press grabs it.
    if (!hitsPicture(composer_.picture, cx, cy) &&
        pictureOnCover(composer_.picture, composer_.cover))
        return;
    dragging = true;
    dragButton_ = button;
    dragX = cx;
    dragY = cy;
}

void PreviewDrag::dragTo(int32_t x, int32_t y, Qt::MouseButtons held)
{
    if (!dragging)
        return;
    if (!held.testFlag(dragButton_)) {
        endDrag();
        return;
    }
    // A move that fails ends the drag: the user mends the field, then drags again.
    try {
        const int32_t cx = previewToCover(x, composer_.cover.width, window_.preview()->width());
        const int32_t cy = previewToCover(y, composer_.cover.height, window_.preview()->height());
        // Going from 100 to 130 and then to 125 shifts the picture by 30, then by -5.
        composer_.movePicture(wrapSub(cx, dragX), wrapSub(cy, dragY));
        // Stored before recomposing, so the position matches the moved picture even if a pass
        // below throws.
        dragX = cx;
        dragY = cy;
        composer_.recompose();
        showPreview();
    } catch (...) {
        // Ended before rethrowing, so later moves return at the first check instead of failing
        // again.
        endDrag();
        throw;
    }
}

void PreviewDrag::endDrag()
{
    dragging = false;
}

} // namespace quill
