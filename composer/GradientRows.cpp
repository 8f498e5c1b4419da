/*
 * Slow path behind the remembered row colours: drops them when the gradient's state has changed,
 * then works out and remembers the row asked for.
 */
#include "GradientRows.h"

namespace quill {

Rgb GradientRows::refreshAndWorkOut(int32_t row)
{
    if (stateChanged()) {
        length_ = gradient_.length();
        start_ = gradient_.start();
        std::memcpy(steps_, gradient_.steps(), sizeof steps_);
        for (Entry& e : rows_)
            e.known = false;
    }
    // Must precede the resize, since a negative row would turn into a huge index.
    if (row < 0 || row >= MaxRows)
        return gradient_.colorAt(row);
    if (size_t(row) >= rows_.size())
        rows_.resize(size_t(row) + 1);
    Entry& e = rows_[size_t(row)];
    if (!e.known) {
        e.color = gradient_.colorAt(row);
        e.known = true;
    }
    return e.color;
}

} // namespace quill
