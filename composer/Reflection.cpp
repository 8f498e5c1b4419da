#include "Arith.h"
#include "Composer.h"
#include "Failure.h"
#include "KeyScan.h"
#include "Messages.h"
#include "ReflectionBlend.h"

#include <algorithm>

namespace quill {
namespace {

struct BlendTables {
    uint8_t b[256], g[256], r[256];
};

void blendPixel(const BlendTables& t, const uint8_t* s, uint8_t* d)
{
    d[0] = t.b[s[0]];
    d[1] = t.g[s[1]];
    d[2] = t.r[s[2]];
}

} // namespace

void Composer::drawReflection(const ImageRecord& img)
{
    const int32_t length = settings.reflectionLength; // M
    const int32_t start = settings.startShading;      // S
    if (length < start)
        return;
    // Only the image's own columns are reflected, and only those whose cover
    // column lies on the cover (inImage(img, j, p) and inImage(Cover, Left + j, ...)).
    const int64_t firstJ = std::max<int64_t>(0, -int64_t(img.left));
    const int64_t endJ = std::min<int64_t>(img.width, int64_t(cover.width) - img.left);
    if (img.height <= 0 || firstJ >= endJ)
        return;
    // Step k = i - S reads image row Height - 1 - k; from k = Height on there is
    // no such row, no pixel passes and nothing can happen, so the steps end there.
    const int32_t lastStep = int32_t(std::min<int64_t>(int64_t(length) - start, img.height - 1));
    const KeyScan scan(settings.transparentColor);
    const int32_t axis = wrapSub(img.bottom, 1);

    for (int32_t k = 0; k <= lastStep; ++k) {
        const int32_t i = start + k;
        const uint8_t* source = img.rows[size_t(img.height - 1 - k)];
        const int32_t ys = wrapSub(axis, k); // the source row on the cover
        const int32_t yd = wrapAdd(axis, k); // the destination row
        if (ys < 0 || ys >= cover.height)
            continue;
        if (length == 0) {
            // The first pixel that reaches the blend divides by zero.
            for (int64_t j = firstJ; j < endJ; ++j)
                if (!scan.isKey(source + 3 * j))
                    throw Failure(msg::divisionByZero());
            continue;
        }
        if (yd < 0 || yd >= cover.height)
            continue;

        const Rgb g = rowColors_.color(yd);
        BlendTables blend;
        buildReflectionBlend(blend.b, g.B, i, length);
        buildReflectionBlend(blend.g, g.G, i, length);
        buildReflectionBlend(blend.r, g.R, i, length);

        // At k = 0 both rows are the same; each pixel is read before it is written.
        const uint8_t* coverSource = cover.rows[size_t(ys)];
        uint8_t* destination = cover.rows[size_t(yd)];
        const int64_t left = img.left;
        int64_t j = firstJ;
        for (; j + KeyScan::Block <= endJ; j += KeyScan::Block) {
            const uint64_t keys = scan.keyBits(source + 3 * j);
            if (keys == 0) {
                const uint8_t* s = coverSource + 3 * (left + j);
                uint8_t* d = destination + 3 * (left + j);
                for (int p = 0; p < 3 * KeyScan::Block; p += 3)
                    blendPixel(blend, s + p, d + p);
                continue;
            }
            for (int p = 0; p < KeyScan::Block; ++p)
                if (!(keys >> (3 * p) & 1))
                    blendPixel(blend, coverSource + 3 * (left + j + p),
                               destination + 3 * (left + j + p));
        }
        for (; j < endJ; ++j)
            if (!scan.isKey(source + 3 * j))
                blendPixel(blend, coverSource + 3 * (left + j), destination + 3 * (left + j));
    }
}

} // namespace quill
