#pragma once

#include <QImage>

namespace quill {

// The sample cover shown on the first pages, 1024 × 768, built into the
// program. A null image when it cannot be decoded.
QImage welcomePicture();

} // namespace quill
