#include "TransparentBackground.h"

#include "Failure.h"
#include "Messages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace quill {

uint8_t compositedSample(uint8_t color, uint8_t alpha, uint8_t background)
{
    const int mixed = int(alpha) * color + (255 - int(alpha)) * background;
    return uint8_t((mixed + 127) / 255);
}

namespace {

using Channels = std::array<uint8_t, 3>;

// One composition, with the colour its background pass painted under each row.
struct ComposedCover {
    Surface pixels;
    std::vector<ColorRef> backgroundRows;
    ColorRef captionColor = 0;
};

// The field texts of a cover with a uniform gradient of one level in place of its own.
class UniformBackground : public FieldSource {
public:
    UniformBackground(const FieldSource& cover, int level)
        : cover_(cover), level_(QString::number(level))
    {}

    QString fieldText(Field field) const override
    {
        switch (field) {
        case TopColorFields.red:
        case TopColorFields.green:
        case TopColorFields.blue:
        case BottomColorFields.red:
        case BottomColorFields.green:
        case BottomColorFields.blue:
            return level_;
        default:
            return cover_.fieldText(field);
        }
    }

private:
    const FieldSource& cover_;
    const QString level_;
};

ComposedCover composed(const FieldSource& fields, const Composition& compose,
                       std::optional<ColorRef> captionColor)
{
    Composer composer(fields);
    composer.fixedCaptionColor = captionColor;
    compose(composer);
    ComposedCover cover;
    for (int32_t y = 0; y < composer.cover.bitmap->height(); ++y)
        cover.backgroundRows.push_back(composer.backgroundColorOfRow(y));
    cover.captionColor = composer.captionColorNow();
    cover.pixels = std::move(*composer.cover.bitmap);
    return cover;
}

Channels channelsOf(ColorRef color)
{
    return {redOf(color), greenOf(color), blueOf(color)};
}

// A surface's pixel as red, green, blue.
Channels pixelAt(const Surface& surface, int32_t x, int32_t y)
{
    const uint8_t* pixel = surface.rowAddress(y) + 3 * size_t(x);
    return {pixel[2], pixel[1], pixel[0]};
}

// How opaque the pixel is, from how far it moved between the black and the
// white background against how far the background itself moved: the mean
// over the channels, 0 to 255.
int estimatedAlpha(const Channels& overBlack, const Channels& overWhite, const Channels& black,
                   const Channels& white)
{
    double opacity = 0;
    int channels = 0;
    for (size_t c = 0; c < 3; ++c) {
        const int backgroundMoved = int(white[c]) - int(black[c]);
        if (backgroundMoved == 0)
            continue;
        opacity += 1.0 - double(int(overWhite[c]) - int(overBlack[c])) / backgroundMoved;
        ++channels;
    }
    if (channels == 0)
        return 255;
    return int(std::clamp(std::lround(255.0 * opacity / channels), 0L, 255L));
}

// The colour that, at this alpha over the background, gives the opaque
// pixel: solved per channel, rounded and kept within 0..255.
Channels unmixedColor(const Channels& opaque, const Channels& background, int alpha)
{
    Channels color{};
    for (size_t c = 0; c < 3; ++c) {
        const double value =
            (255.0 * opaque[c] - double(255 - alpha) * background[c]) / double(alpha);
        color[c] = uint8_t(std::clamp(std::lround(value), 0L, 255L));
    }
    return color;
}

bool composites(const Channels& color, int alpha, const Channels& background,
                const Channels& opaque)
{
    for (size_t c = 0; c < 3; ++c) {
        const int shown = compositedSample(color[c], uint8_t(alpha), background[c]);
        const int allowed = (alpha == 0 || alpha == 255) ? 0 : 1;
        if (std::abs(shown - int(opaque[c])) > allowed)
            return false;
    }
    return true;
}

// The cover with its background taken out, from the cover and the same cover
// over black and over white.
QImage withTransparentBackground(const ComposedCover& cover, const ComposedCover& overBlack,
                                 const ComposedCover& overWhite)
{
    const int32_t width = cover.pixels.width(), height = cover.pixels.height();
    if (width <= 0 || height <= 0)
        return QImage();
    // Four bytes a pixel, within the bound every bitmap keeps.
    if (qint64(width) * height * 4 > MaxBitmapBytes)
        throw Failure(msg::bitmapTooLarge(width, height));
    QImage result(width, height, QImage::Format_RGBA8888);
    if (result.isNull())
        throw Failure(msg::bitmapTooLarge(width, height));
    for (int32_t y = 0; y < height; ++y) {
        const Channels background = channelsOf(cover.backgroundRows[size_t(y)]);
        const Channels black = channelsOf(overBlack.backgroundRows[size_t(y)]);
        const Channels white = channelsOf(overWhite.backgroundRows[size_t(y)]);
        uint8_t* out = result.scanLine(y);
        for (int32_t x = 0; x < width; ++x, out += 4) {
            const Channels opaque = pixelAt(cover.pixels, x, y);
            int alpha = estimatedAlpha(pixelAt(overBlack.pixels, x, y),
                                       pixelAt(overWhite.pixels, x, y), black, white);
            Channels color{};
            for (;; ++alpha) {
                color = alpha == 0 ? background : unmixedColor(opaque, background, alpha);
                if (alpha == 255 || composites(color, alpha, background, opaque))
                    break;
            }
            out[0] = color[0];
            out[1] = color[1];
            out[2] = color[2];
            out[3] = uint8_t(alpha);
        }
    }
    return result;
}

} // namespace

QImage composeWithTransparentBackground(const FieldSource& fields, const Composition& compose)
{
    const ComposedCover cover = composed(fields, compose, std::nullopt);
    const ComposedCover overBlack =
        composed(UniformBackground(fields, 0), compose, cover.captionColor);
    const ComposedCover overWhite =
        composed(UniformBackground(fields, 255), compose, cover.captionColor);
    return withTransparentBackground(cover, overBlack, overWhite);
}

} // namespace quill
