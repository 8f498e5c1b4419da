#pragma once

#include <QImage>

namespace quill {

// The sample cover shown on the first pages, 1024 × 768, built into the
// program. A null image when it cannot be decoded.
QImage welcomePicture();

// Starts decoding the welcome picture on a thread of its own, so that it is
// ready when the window is built: the program calls it first thing, while
// Qt starts. welcomePicture then waits for that decoding instead of decoding
// again. Needs no application object.
void startDecodingWelcomePicture();

} // namespace quill
