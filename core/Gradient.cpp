/*
 * Computes gradient rows from a stored start colour, three signed per-row steps and a length. set
 * replaces that state; colorAt blends linearly from it and scales the result by liftFactor.
 * Neither reading method changes anything, so rows can be asked for in any order.
 */
#include "Gradient.h"

#include "Arith.h"
#include "Failure.h"
#include "Messages.h"

namespace quill {

Gradient::Gradient()
{
    set(Rgb{}, Rgb{}, 1);
}

void Gradient::set(const Rgb& start, const Rgb& end, int32_t length)
{
    start_ = start;
    const int32_t diffs[3] = {wrapSub(end.red, start.red), wrapSub(end.green, start.green),
                              wrapSub(end.blue, start.blue)};
    if (length == 0) {
        // The red channel's division is the first to trap.
        throw Failure(diffs[0] == 0 ? msg::invalidFloatOperation() : msg::floatDivisionByZero());
    }
    for (int k = 0; k < 3; ++k)
        steps_[k] = static_cast<double>(static_cast<long double>(diffs[k]) / length);
    length_ = length;
}

double Gradient::liftFactor(int32_t row) const
{
    const int32_t half = truncDiv(length_, 2);
    // With length 5, half is 2: row 1 gives 1, while row 2 already counts from the end and gives
    // 3.
    const int32_t d = row < half ? row : wrapSub(length_, row);
    const long double factor =
        static_cast<long double>(d) / (static_cast<long double>(length_) * LiftConstant) + 1.0L;
    return static_cast<double>(factor);
}

Rgb Gradient::colorAt(int32_t row) const
{
    const int32_t starts[3] = {start_.red, start_.green, start_.blue};
    int32_t channels[3];
    // The factor depends on the row alone; it is the same double for every channel.
    const long double lift = liftFactor(row);
    for (int k = 0; k < 3; ++k) {
        const long double linear =
            static_cast<long double>(row) * static_cast<long double>(steps_[k]) + starts[k];
        // From 0 to 200 over length 100, row 50 blends to 100; times about 1.2193 that rounds to
        // 122.
        channels[k] = roundToInt32(lift * linear);
        if (channels[k] > 255)
            channels[k] = 255;
    }
    return Rgb{channels[0], channels[1], channels[2]};
}

} // namespace quill
