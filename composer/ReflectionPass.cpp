#include "ReflectionPass.h"

#include "Arith.h"
#include "Composer.h"
#include "Failure.h"
#include "KeyScan.h"
#include "Messages.h"

#include <algorithm>
#include <cmath>

// Wider vectors where the processor has them, chosen when the program loads.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QUILL_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define QUILL_VECTOR_CLONES
#endif

namespace quill {

// Division without dividing, exact for |length| >= 2. x = n * (1 / length)
// lies within a small error e of n / length, whose fraction is either 0 or at
// least 1 / |length| away from the next integer; pushing x away from zero by
// 0.5 / |length| and truncating therefore truncates the true quotient, as
// long as e stays well below 0.5 / |length|:
// - in doubles, e < 2^-20 / |length| for every 32-bit n;
// - in floats, e < 0.25 / |length| while |n| < 2^20 (n exact, three roundings
//   of 2^-24 each on a quotient below 2^20 / |length|).
// Floats take four lanes per vector instead of two.
QUILL_VECTOR_CLONES
void buildReflectionBlend(uint8_t table[256], int32_t background, int32_t step, int32_t length)
{
    // n for source s is background * step + s * (length - step), wrapping as
    // the products and the sum do.
    const uint32_t weight = uint32_t(wrapSub(length, step));
    const uint32_t base = uint32_t(wrapMul(background, step));
    int32_t n[256];
    int32_t smallest = INT32_MAX, largest = INT32_MIN;
    for (uint32_t s = 0; s < 256; ++s) {
        n[s] = int32_t(base + s * weight);
        smallest = n[s] < smallest ? n[s] : smallest;
        largest = n[s] > largest ? n[s] : largest;
    }

    if (length == 1 || length == -1) {
        for (int s = 0; s < 256; ++s)
            table[s] = uint8_t(uint32_t(truncDiv(n[s], length)));
        return;
    }
    constexpr int32_t floatExact = 1 << 20;
    if (smallest > -floatExact && largest < floatExact) {
        const float reciprocal = float(1.0 / double(length));
        const float nudge = float(0.5 / std::fabs(double(length)));
        for (int s = 0; s < 256; ++s) {
            const float x = float(n[s]) * reciprocal;
            table[s] = uint8_t(uint32_t(int32_t(x + std::copysign(nudge, x))));
        }
        return;
    }
    const double reciprocal = 1.0 / double(length);
    const double nudge = 0.5 / std::fabs(double(length));
    for (int s = 0; s < 256; ++s) {
        const double x = double(n[s]) * reciprocal;
        table[s] = uint8_t(uint32_t(int32_t(x + std::copysign(nudge, x))));
    }
}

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
    const int32_t length = settings.reflectionLength; // M in reflectionChannel
    const int32_t start = settings.startShading;
    if (length < start)
        return;
    // Only the image's own columns are reflected, and only those whose cover
    // column lies on the cover (inImage(img, j, p) and inImage(cover, img.left + j, ...)).
    const int64_t firstJ = std::max<int64_t>(0, -int64_t(img.left));
    const int64_t endJ = std::min<int64_t>(img.width, int64_t(cover.width) - img.left);
    if (img.height <= 0 || firstJ >= endJ)
        return;
    // Step k = i - start reads row img.height - 1 - k; from k = img.height on there is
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

        const Rgb background = rowColors_.color(yd);
        BlendTables blend;
        buildReflectionBlend(blend.b, background.blue, i, length);
        buildReflectionBlend(blend.g, background.green, i, length);
        buildReflectionBlend(blend.r, background.red, i, length);

        // At k = 0 both rows are the same; each pixel is read before it is written.
        const uint8_t* coverSource = cover.rows[size_t(ys)];
        uint8_t* destination = cover.rows[size_t(yd)];
        const int64_t left = img.left;
        const auto blendAt = [&](int64_t j) {
            blendPixel(blend, coverSource + 3 * (left + j), destination + 3 * (left + j));
        };
        scan.forEachUnkeyedPixel(
            source, firstJ, endJ,
            [&](int64_t block) {
                const uint64_t keys = scan.keyBits(source + 3 * block);
                if (keys == 0)
                    for (int p = 0; p < KeyScan::Block; ++p)
                        blendAt(block + p);
                return keys;
            },
            blendAt);
    }
}

} // namespace quill
