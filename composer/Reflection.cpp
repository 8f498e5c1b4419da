#include "Arith.h"
#include "Composer.h"
#include "Failure.h"
#include "Messages.h"
#include "ReflectionBlend.h"

#include <algorithm>

namespace quill {
namespace {

bool isKey(const uint8_t* pixel, const ColorValue& key)
{
    return pixel[0] == key.blue() && pixel[1] == key.green() && pixel[2] == key.red();
}

} // namespace

void Composer::DrawMirror(const tImg& img)
{
    const int32_t length = Settings.MirrorLength; // M
    const int32_t start = Settings.StartShading;  // S
    if (length < start)
        return;
    // Only the image's own columns are reflected, and only those whose cover
    // column lies on the cover (InImg(img, j, p) and InImg(Cover, Left + j, ...)).
    const int64_t firstJ = std::max<int64_t>(0, -int64_t(img.Left));
    const int64_t endJ = std::min<int64_t>(img.Width, int64_t(Cover.Width) - img.Left);
    if (img.Height <= 0 || firstJ >= endJ)
        return;
    // Step k = i - S reads image row Height - 1 - k; from k = Height on there is
    // no such row, no pixel passes and nothing can happen, so the steps end there.
    const int32_t lastStep = int32_t(std::min<int64_t>(int64_t(length) - start, img.Height - 1));
    const ColorValue key = Settings.TransparentColor;
    const int32_t axis = wrapSub(img.Bottom, 1);

    for (int32_t k = 0; k <= lastStep; ++k) {
        const int32_t i = start + k;
        const uint8_t* source = img.Rows[size_t(img.Height - 1 - k)];
        const int32_t ys = wrapSub(axis, k); // the source row on the cover
        const int32_t yd = wrapAdd(axis, k); // the destination row
        if (ys < 0 || ys >= Cover.Height)
            continue;
        if (length == 0) {
            // The first pixel that reaches the blend divides by zero.
            for (int64_t j = firstJ; j < endJ; ++j)
                if (!isKey(source + 3 * j, key))
                    throw Failure(msg::divisionByZero());
            continue;
        }
        if (yd < 0 || yd >= Cover.Height)
            continue;

        const tRGB g = gradient_.GradientColor(yd);
        uint8_t blendB[256], blendG[256], blendR[256];
        buildReflectionBlend(blendB, g.B, i, length);
        buildReflectionBlend(blendG, g.G, i, length);
        buildReflectionBlend(blendR, g.R, i, length);

        // At k = 0 both rows are the same; each pixel is read before it is written.
        const uint8_t* coverSource = Cover.Rows[size_t(ys)];
        uint8_t* destination = Cover.Rows[size_t(yd)];
        for (int64_t j = firstJ; j < endJ; ++j) {
            if (isKey(source + 3 * j, key))
                continue;
            const int64_t offset = 3 * (img.Left + j);
            const uint8_t* s = coverSource + offset;
            uint8_t* d = destination + offset;
            d[0] = blendB[s[0]];
            d[1] = blendG[s[1]];
            d[2] = blendR[s[2]];
        }
    }
}

} // namespace quill
