#pragma once

#include "Color.h"
#include "Gradient.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace quill {

// colorAt per row, remembered. A recomposition asks for every row of
// the cover and again for the rows of the shadow, the caption and the
// reflection, and a drag step repeats all of it with the same gradient; the
// colours are worked out once per gradient state and row. The state is
// compared on every call, so whoever sets the gradient, the answers stay
// those of colorAt.
class GradientRows {
public:
    explicit GradientRows(const Gradient& gradient) : gradient_(gradient) {}

    Rgb color(int32_t row)
    {
        if (!stateChanged() && uint32_t(row) < rows_.size() && rows_[size_t(row)].known)
            return rows_[size_t(row)].color;
        return refreshAndWorkOut(row);
    }

    // Rows from 0 up to this are remembered; others are worked out each time.
    static constexpr int32_t MaxRows = 1 << 16;

private:
    struct Entry {
        Rgb color;
        bool known = false;
    };
    bool stateChanged() const
    {
        // Bitwise, so that a step of -0.0 is told from 0.0.
        return gradient_.length() != length_ || !(gradient_.start() == start_) ||
               std::memcmp(gradient_.steps(), steps_, sizeof steps_) != 0;
    }
    Rgb refreshAndWorkOut(int32_t row);

    const Gradient& gradient_;
    std::vector<Entry> rows_;
    Rgb start_;
    double steps_[3] = {0, 0, 0};
    int32_t length_ = 0; // no gradient has length 0, so the first call refreshes
};

} // namespace quill
