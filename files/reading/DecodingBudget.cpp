/*
 * Weighs the memory a decoder needs against the announced picture size.
 */
#include "DecodingBudget.h"

#include "Failure.h"
#include "Messages.h"
#include "Surface.h"

namespace quill {

qint64 decodingAllowanceBytes(qint64 bitmapBytes)
{
    // A 400 MiB bitmap allows 100 + 64 = 164 MiB.
    return bitmapBytes / 4 + DecodingSlackBytes;
}

void checkDecodingMemory(qint64 width, qint64 height, qint64 workBytes)
{
    checkBitmapSize(width, height);
    if (workBytes > decodingAllowanceBytes(bitmapStorageBytes(width, height)))
        throw Failure(msg::bitmapTooLarge(width, height));
}

} // namespace quill
