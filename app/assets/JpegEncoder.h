#pragma once

#include "Surface.h"

#include <QByteArray>

namespace quill {

// Encodes a surface as a baseline JPEG with libjpeg.
QByteArray encodeJpeg(const Surface& surface, int quality);

} // namespace quill
