#include "PreviewDrag.h"

#include "Arith.h"
#include "Composer.h"
#include "Failure.h"
#include "MainForm.h"
#include "Messages.h"

namespace quill {

int32_t previewToCover(int32_t position, int32_t coverSize, int32_t previewSize)
{
    const int32_t product = wrapMul(position, coverSize);
    if (previewSize == 0)
        throw Failure(product == 0 ? msg::invalidFloatOperation() : msg::floatDivisionByZero());
    return roundToInt32(static_cast<long double>(product) / static_cast<long double>(previewSize));
}

bool hitsPicture(const tImg& picture, int32_t cx, int32_t cy)
{
    if (cx < picture.Left || cx > wrapAdd(picture.Left, picture.Width))
        return false;
    if (cy < picture.Top || cy > wrapAdd(picture.Top, picture.Height))
        return false;
    return true;
}

PreviewDrag::PreviewDrag(TMainForm& form, Composer& composer) : form_(form), composer_(composer) {}

void PreviewDrag::ShowPreview()
{
    scaledCopy(form_.Preview->image(), *composer_.Cover.Bitmap);
    form_.Preview->repaint();
}

void PreviewDrag::PreviewMouseDown(int32_t x, int32_t y)
{
    const int32_t cx = previewToCover(x, composer_.Cover.Width, form_.Preview->width());
    const int32_t cy = previewToCover(y, composer_.Cover.Height, form_.Preview->height());
    if (!hitsPicture(composer_.Picture, cx, cy))
        return;
    Dragging = true;
    DragX = cx;
    DragY = cy;
}

void PreviewDrag::PreviewMouseMove(int32_t x, int32_t y)
{
    if (!Dragging)
        return;
    const int32_t cx = previewToCover(x, composer_.Cover.Width, form_.Preview->width());
    const int32_t cy = previewToCover(y, composer_.Cover.Height, form_.Preview->height());

    composer_.movePicture(wrapSub(cx, DragX), wrapSub(cy, DragY));
    DragX = cx;
    DragY = cy;
    composer_.recompose();
    ShowPreview();
}

void PreviewDrag::PreviewMouseUp()
{
    Dragging = false;
}

} // namespace quill
