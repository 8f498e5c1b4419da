#pragma once

#include "Color.h"

#include <cstdint>

namespace quill {

// The extended (80-bit) value nearest to 2.28: bytes 85 EB 51 B8 1E 85 EB 91 00 40.
inline constexpr long double LiftConstant = 2.28L;

// A vertical two-colour gradient whose middle rows are brightened: each
// channel of the linear blend is multiplied by a lift factor that is 1 at both
// ends and peaks at about 1.219 in the middle, then clamped at 255 from above.
//
// The arithmetic is exact to the bit: intermediate results are long double
// (64-bit significand), the steps and the lift factor are rounded to double
// when stored, and results are rounded to nearest with ties to even.
class Gradient {
public:
    // Starts as set((0,0,0), (0,0,0), 1).
    Gradient();

    // Replaces the state. A length of 0 throws "Invalid floating point
    // operation" (equal red channels) or "Floating point division by zero";
    // the start colour is then already stored, the steps and length are not.
    void set(const Rgb& start, const Rgb& end, int32_t length);

    double liftFactor(int32_t row) const;

    // The colour at any row, also outside 0..length. Channels are at most
    // 255 but may be negative.
    Rgb colorAt(int32_t row) const;

    const Rgb& start() const { return start_; }
    const double* steps() const { return steps_; }
    int32_t length() const { return length_; }

private:
    Rgb start_;
    double steps_[3] = {0, 0, 0};
    int32_t length_ = 1;
};

} // namespace quill
