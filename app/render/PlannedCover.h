#pragma once

#include "RenderRequest.h"

#include <QString>
#include <optional>

namespace quill {

// One cover of a run, as the command line or a manifest entry set it up.
struct PlannedCover {
    RenderRequest request;
    std::optional<CoverFormat> format; // the format asked for, if any
    QString label;                     // the picture as its messages name it
};

} // namespace quill
