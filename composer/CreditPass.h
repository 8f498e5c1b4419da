#pragma once

#include "Surface.h"

#include <QString>
#include <cstdint>

namespace quill {

// The credit line's text and size search; Composer::drawCredit draws it.

inline QString creditText()
{
    return QStringLiteral("Создано в Quillbox");
}

inline constexpr int32_t CreditLargestSize = 12;
// The search stops here: a cover too narrow even for this size gets the
// credit at this size, clipped by the cover's edges.
inline constexpr int32_t CreditSmallestSize = 1;
// The credit must be narrower than the cover by more than this.
inline constexpr int32_t CreditMargin = 5;

struct CreditFit {
    int32_t size;  // points
    int32_t width; // the text's width at that size
};

inline constexpr int32_t CreditSizeCount = CreditLargestSize - CreditSmallestSize + 1;

// Leaves the surface's font at the first size from 12 points down at which
// the credit is narrower than coverWidth - 5 (a strict signed comparison), or
// at 1 point when none is, in the surface's weight. Other font settings are
// the surface's own.
CreditFit fitCreditSize(Surface& surface, int32_t coverWidth);

} // namespace quill
