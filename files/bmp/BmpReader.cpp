/*
 * Gives an empty surface for empty data and throws Failure otherwise.
 */
#include "BmpReader.h"

#include "Failure.h"
#include "Messages.h"

namespace quill {

Surface decodeBmp(const QByteArray& data)
{
    if (data.isEmpty())
        return Surface();
    throw Failure(msg::bitmapNotValid());
}

} // namespace quill
