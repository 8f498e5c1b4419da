#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

namespace quill::test {

// The image as a WebP made by libwebp's encoder, with its alpha: lossless
// without a quality, lossy at it otherwise.
QByteArray makeWebp(const QImage& image, std::optional<int> quality = std::nullopt);

// A lossless WebP of 16 x 16 pixels in `colors` colours (1 to 256) whose
// header then claims width x height: libwebp's encoder writes such a picture
// with a palette as its first transform. With one colour every pixel takes
// no bits, so it decodes at any size: 34 bytes for a picture of millions of
// pixels. With alpha its pixels are half transparent.
QByteArray losslessWebpClaiming(int width, int height, int colors, bool alpha = false);

// An animated WebP whose canvas claims width x height and whose one frame is
// a lossless picture of 16 x 16 red pixels at its top left corner.
QByteArray animatedWebpClaiming(int width, int height);

} // namespace quill::test
