#pragma once

#include "RenderRequest.h"

#include <QString>
#include <optional>

namespace quill {

// A value that would stop a cover's composition whatever its picture.
struct SettingProblem {
    QString option;  // as a manifest names it: "width", "top", "offset"
    QString message; // the composition's own message
};

// The first value of the request that the composition would refuse: a
// number (each field's text, each part of the offset) that the fields' own
// conversion refuses, or a cover size that applySize refuses ("Range check
// error", named by "height" when the height is negative, else by "width").
// Once they all convert, a height of 0, on which the composition's
// background fails with a floating-point error whatever the colours, is
// refused by "height" with a message of its own (msg::coverWithoutRows).
// Nothing otherwise: such a request composes exactly as it would unchecked,
// and fails, if at all, only for its picture.
std::optional<SettingProblem> settingProblem(const RenderRequest& request);

} // namespace quill
