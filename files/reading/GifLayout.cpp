#include "GifLayout.h"

#include "LittleEndian.h"

#include <algorithm>

namespace quill {
namespace {

constexpr qsizetype ScreenDescriptorEndsAt = 13;
constexpr uint8_t ExtensionIntroducer = 0x21;
constexpr uint8_t ImageSeparator = 0x2C;
constexpr uint8_t GraphicControlLabel = 0xF9;
// Disposal method 3: restore to what was there before the frame.
constexpr int RestorePrevious = 3;

qint64 littleEndian16(const QByteArray& data, qsizetype at)
{
    return bmp::readU16(reinterpret_cast<const uint8_t*>(data.constData()) + at);
}

// The size of a colour table announced by a packed byte: 3 bytes for each
// of 2^(n + 1) entries, when its flag is set.
qsizetype colorTableBytes(uint8_t packed)
{
    return (packed & 0x80) ? 3 * (qsizetype(2) << (packed & 0x07)) : 0;
}

} // namespace

std::optional<GifLayout> readGifLayout(const QByteArray& data)
{
    if (!data.startsWith("GIF87a") && !data.startsWith("GIF89a"))
        return std::nullopt;
    GifLayout layout;
    if (data.size() < ScreenDescriptorEndsAt)
        return layout;
    layout.screenWidth = littleEndian16(data, 6);
    layout.screenHeight = littleEndian16(data, 8);
    qsizetype at = ScreenDescriptorEndsAt + colorTableBytes(uint8_t(data[10]));
    int disposal = 0;
    // Extensions up to the first frame; the last graphic control before it
    // holds the frame's disposal.
    while (at < data.size()) {
        const uint8_t introducer = uint8_t(data[at]);
        if (introducer == ImageSeparator) {
            if (at + 9 >= data.size())
                return layout;
            const qint64 left = littleEndian16(data, at + 1), top = littleEndian16(data, at + 3);
            const qint64 width = littleEndian16(data, at + 5),
                         height = littleEndian16(data, at + 7);
            // A screen of no size takes the first frame's extent.
            if (layout.screenWidth == 0)
                layout.screenWidth = left + width;
            if (layout.screenHeight == 0)
                layout.screenHeight = top + height;
            if (disposal == RestorePrevious)
                layout.restoredPixels =
                    std::min(width, layout.screenWidth) * std::min(height, layout.screenHeight);
            return layout;
        }
        if (introducer != ExtensionIntroducer || at + 2 >= data.size())
            return layout;
        const uint8_t label = uint8_t(data[at + 1]);
        at += 2;
        if (label == GraphicControlLabel && at + 2 < data.size() && uint8_t(data[at]) >= 1)
            disposal = (uint8_t(data[at + 1]) >> 2) & 0x07;
        // The extension's sub-blocks, up to the empty one.
        while (at < data.size() && data[at] != 0)
            at += 1 + qsizetype(uint8_t(data[at]));
        ++at;
    }
    return layout;
}

} // namespace quill
