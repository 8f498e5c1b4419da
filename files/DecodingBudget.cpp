/*
 * Refuses a picture that is itself too large, or whose decoding needs more than a quarter of its
 * storage plus a fixed slack.
 */
#include "DecodingBudget.h"

#include "Failure.h"
#include "Messages.h"
#include "Surface.h"

namespace quill {

void checkDecodingMemory(qint64 width, qint64 height, qint64 workBytes)
{
    checkBitmapSize(width, height);
    if (workBytes > bitmapStorageBytes(width, height) / 4 + DecodingSlackBytes)
        throw Failure(msg::bitmapTooLarge(width, height));
}

} // namespace quill
