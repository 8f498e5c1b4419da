/*
 * Computes the preview's box with plain arithmetic on the sizes passed in, changing one dimension
 * and its matching offset.
 */
#include "PreviewFit.h"

#include "Arith.h"
#include "Failure.h"
#include "Messages.h"

namespace quill {
namespace {

long double quotient(int32_t numerator, int32_t denominator)
{
    if (denominator == 0)
        throw Failure(numerator == 0 ? msg::invalidFloatOperation() : msg::floatDivisionByZero());
    return static_cast<long double>(numerator) / static_cast<long double>(denominator);
}

} // namespace

PreviewBox fitPreview(PreviewBox current, int32_t coverWidth, int32_t coverHeight,
                      int32_t windowOuterWidth, int32_t windowOuterHeight, int32_t captionHeight)
{
    PreviewBox box = current;
    if (coverWidth > coverHeight) {
        // A 300 × 300 box and a 600 × 400 cover give 300 / 600 * 400 = 200; with outer height 510
        // and caption 30, top becomes (540 - 200) / 2 = 170.
        box.height = roundToInt32(quotient(current.width, coverWidth) * coverHeight);
        box.top = truncDiv(wrapSub(wrapAdd(windowOuterHeight, captionHeight), box.height), 2);
    } else {
        // Square covers come here too.
        box.width = roundToInt32(quotient(current.height, coverHeight) * coverWidth);
        box.left = truncDiv(wrapSub(wrapSub(windowOuterWidth, PagePanelColumnWidth), box.width), 2);
    }
    return box;
}

} // namespace quill
