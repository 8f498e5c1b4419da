#include "ReflectionBlend.h"

#include "Arith.h"

#include <cmath>

// Wider vectors where the processor has them, chosen when the program loads.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QUILL_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define QUILL_VECTOR_CLONES
#endif

namespace quill {

uint8_t reflectionChannel(int32_t source, int32_t background, int32_t step, int32_t length)
{
    const int32_t n = wrapAdd(wrapMul(source, wrapSub(length, step)), wrapMul(background, step));
    return uint8_t(uint32_t(truncDiv(n, length)));
}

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

} // namespace quill
