#pragma once

#include <cmath>
#include <cstdint>

// Integer arithmetic of the composer: signed 32-bit values that wrap on
// overflow, and division that truncates toward zero. Plain signed overflow is
// undefined in C++, so every wrapping operation goes through these helpers.
namespace quill {

constexpr int32_t wrapAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

constexpr int32_t wrapSub(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

constexpr int32_t wrapMul(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

constexpr int32_t wrapNeg(int32_t a)
{
    return wrapSub(0, a);
}

// Truncating division. ASSUMPTION: b != 0 (callers raise "Division by zero"
// first). INT32_MIN div -1 wraps to INT32_MIN.
constexpr int32_t truncDiv(int32_t a, int32_t b)
{
    if (b == -1)
        return wrapNeg(a);
    return a / b;
}

// Round(x): nearest integer, ties to even, in the current (default) rounding
// mode, keeping the low 32 bits of the rounded value.
inline int32_t roundToInt32(long double x)
{
    const long double r = std::nearbyint(x);
    constexpr long double two63 = 9223372036854775808.0L;
    if (r > -two63 && r < two63)
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(r)));
    if (!std::isfinite(r))
        return 0;
    long double low = std::fmod(r, 4294967296.0L); // exact for integers
    if (low < 0)
        low += 4294967296.0L;
    return static_cast<int32_t>(static_cast<uint32_t>(low));
}

} // namespace quill
