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
    // The folder a relative output is taken from once its fields are
    // replaced (a manifest's); empty: the current folder.
    QString outputFolder;
    // The preset a manifest entry names, joined to the manifest's folder.
    std::optional<QString> preset;
};

// How messages name the cover at `index` of a run (from 0): "cover 3
// (shots/viewer.png)", bytes that are not UTF-8 escaped.
QString coverTitle(qsizetype index, const PlannedCover& cover);

// How messages count covers: "1 cover", "0 covers", "12 covers".
QString coversCounted(qsizetype count);

} // namespace quill
