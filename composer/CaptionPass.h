#pragma once

#include "Color.h"
#include "Surface.h"

#include <QString>
#include <cstdint>

namespace quill {

// The caption's style. The pass itself is Composer::drawCaption, on the
// working copy that Composer::freshCaptionCanvas makes of the picture.

inline constexpr int32_t CaptionFontSize = 48; // points: 64 pixels at 96 dots per inch

inline QString captionFontName()
{
    return QStringLiteral("Tahoma");
}

// The caption's colour against a background: each channel is the opposite
// brightness in four steps, ((255 - g) div 64) * 64 (192, 128, 64 or 0 for
// 0..255), with the low 8 bits kept for channels outside that range.
ColorRef captionColor(const Rgb& background);

// Clear brush, the colour, 48 points, "Tahoma", bold: the font state the
// caption is measured and drawn in. The surface keeps it afterwards.
void setCaptionFont(Surface& surface, ColorRef color);

} // namespace quill
