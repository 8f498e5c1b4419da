#include "ImageRecord.h"

namespace quill {

void createBitmap(std::unique_ptr<Surface>& bitmap, int32_t width, int32_t height)
{
    // Built first, so a failed allocation leaves the slot as it was.
    auto fresh = std::make_unique<Surface>(width, height);
    bitmap = std::move(fresh);
}

void bindRows(RowTable& rows, Surface& bitmap)
{
    rows.clear();
    rows.resize(size_t(bitmap.height()));
    for (int32_t y = 0; y < bitmap.height(); ++y)
        rows[size_t(y)] = bitmap.rowAddress(y);
}

} // namespace quill
