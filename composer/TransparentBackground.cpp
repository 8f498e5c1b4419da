#include "TransparentBackground.h"

#include "Failure.h"
#include "IntConvert.h"
#include "Messages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// The field texts of a cover with a width of 0 in place of its own, when its
// own is a number: a text that is none stays, to fail as it would.
class NoWidth : public FieldSource {
public:
    explicit NoWidth(const FieldSource& cover) : cover_(cover) {}

    QString fieldText(Field field) const override
    {
        const QString text = cover_.fieldText(field);
        if (field != Field::CoverWidth)
            return text;
        try {
            parseInteger(text);
        } catch (const Failure&) {
            return text;
        }
        return QStringLiteral("0");
    }

private:
    const FieldSource& cover_;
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

// The caption colour of the cover, from its composition on a cover of no
// width: the gradient, and so the caption's colour, depends on the cover's
// height alone, and a cover of no width has no pixels to paint. Nothing when
// that composition fails.
std::optional<ColorRef> captionColorWithoutPixels(const FieldSource& fields,
                                                  const Composition& compose)
{
    try {
        return composed(NoWidth(fields), compose, std::nullopt).captionColor;
    } catch (const Failure&) {
        return std::nullopt;
    }
}

Channels channelsOf(ColorRef color)
{
    return {redOf(color), greenOf(color), blueOf(color)};
}

// The pixel at `pixel` (blue, green, red) as red, green, blue.
Channels channelsAt(const uint8_t* pixel)
{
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

// Writes each pixel's estimated alpha, a byte a pixel, at the start of its
// row of the cover over black, as that row is read: byte x belongs to a
// pixel at or before x, already read.
void writeEstimatedAlphas(ComposedCover& overBlack, const ComposedCover& overWhite)
{
    Surface& pixels = overBlack.pixels;
    if (pixels.width() <= 0)
        return;
    for (int32_t y = 0; y < pixels.height(); ++y) {
        const Channels black = channelsOf(overBlack.backgroundRows[size_t(y)]);
        const Channels white = channelsOf(overWhite.backgroundRows[size_t(y)]);
        uint8_t* row = pixels.rowAddress(y);
        const uint8_t* whiteRow = overWhite.pixels.rowAddress(y);
        for (int32_t x = 0; x < pixels.width(); ++x) {
            const size_t at = 3 * size_t(x);
            row[x] = uint8_t(
                estimatedAlpha(channelsAt(row + at), channelsAt(whiteRow + at), black, white));
        }
    }
}

// The alphas that writeEstimatedAlphas left in the cover over black, each
// row's after the one before, the cover itself gone.
std::unique_ptr<uint8_t[]> gatheredAlphas(ComposedCover overBlack)
{
    const Surface& pixels = overBlack.pixels;
    const size_t width = size_t(std::max(pixels.width(), 0));
    auto alphas = std::make_unique_for_overwrite<uint8_t[]>(width * size_t(pixels.height()));
    if (width == 0)
        return alphas;
    for (int32_t y = 0; y < pixels.height(); ++y)
        std::memcpy(alphas.get() + size_t(y) * width, pixels.rowAddress(y), width);
    return alphas;
}

} // namespace

TransparentCover::TransparentCover(Surface opaque, std::vector<ColorRef> backgroundRows,
                                   std::unique_ptr<uint8_t[]> estimatedAlpha)
    : width_(opaque.width()), height_(opaque.height()), opaque_(std::move(opaque)),
      backgroundRows_(std::move(backgroundRows)), estimatedAlpha_(std::move(estimatedAlpha))
{}

void TransparentCover::releaseRows()
{
    opaque_ = Surface();
    backgroundRows_ = {};
    estimatedAlpha_.reset();
}

void TransparentCover::readRow(int32_t y, uint8_t* out) const
{
    const int32_t width = width_;
    const Channels background = channelsOf(backgroundRows_[size_t(y)]);
    const uint8_t* row = opaque_.rowAddress(y);
    const uint8_t* estimates = estimatedAlpha_.get() + size_t(y) * size_t(width);
    for (int32_t x = 0; x < width; ++x, out += 4) {
        const Channels opaque = channelsAt(row + 3 * size_t(x));
        int alpha = estimates[x];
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

TransparentCover composeWithTransparentBackground(const FieldSource& fields,
                                                  const Composition& compose)
{
    // The compositions over black and over white draw the caption in the
    // cover's own colour, which needs no pixels of it. Should that fail, the
    // cover's own composition fails as it would alone.
    std::optional<ColorRef> captionColor = captionColorWithoutPixels(fields, compose);
    if (!captionColor)
        captionColor = composed(fields, compose, std::nullopt).captionColor;

    // Four bytes a pixel, within the bound every bitmap keeps. The size's
    // texts converted for the composition above.
    const qint64 width = std::max(fieldInteger(fields, Field::CoverWidth), 0);
    const qint64 height = fieldInteger(fields, Field::CoverHeight);
    if (width * height * 4 > MaxBitmapBytes)
        throw Failure(msg::bitmapTooLarge(width, height));

    // The cover over white goes once the alphas are written, the cover over
    // black once they are gathered: at most two covers at a time.
    ComposedCover overBlack = composed(UniformBackground(fields, 0), compose, captionColor);
    writeEstimatedAlphas(overBlack,
                         composed(UniformBackground(fields, 255), compose, captionColor));
    std::unique_ptr<uint8_t[]> alphas = gatheredAlphas(std::move(overBlack));
    ComposedCover cover = composed(fields, compose, std::nullopt);
    return TransparentCover(std::move(cover.pixels), std::move(cover.backgroundRows),
                            std::move(alphas));
}

} // namespace quill
