#pragma once

#include "CreditPass.h"

#include <cstdint>

namespace quill {

// The credit line as Qt draws it, made at build time by
// quillbox-make-credit-glyphs: for each weight and each size the size search
// can pick, the text's advance and cell height, and its glyphs in drawing
// order, each a rectangle of coverage (0 to 255) placed relative to the top
// left corner of the text's cell. Blending them one after the other gives
// Qt's pixels exactly, glyphs that share a pixel included, without Qt's font
// machinery: a cover with no caption needs no GUI application.

struct CreditGlyph {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    uint32_t coverageOffset; // into creditCoverage, width * height bytes, row by row
};

struct CreditLineGlyphs {
    int32_t width;  // the text's advance
    int32_t height; // the cell's height
    uint32_t firstGlyph;
    uint32_t glyphCount;
};

// Indexed by [bold][size - CreditSmallestSize].
extern const CreditLineGlyphs creditLines[2][CreditSizeCount];
extern const CreditGlyph creditGlyphs[];
extern const uint8_t creditCoverage[];

} // namespace quill
