#pragma once

#include "PlannedCover.h"
#include "Preset.h"
#include "RenderOptions.h"

#include <QList>
#include <QString>

namespace quill {

// The covers one run makes, each with its picture and its own output.
struct CoverPlan {
    QList<PlannedCover> covers;
    // Several pictures or a manifest: failures are reported cover by cover
    // and the run ends with a summary.
    bool batch = false;
    QString problem; // a usage error: nothing may be rendered
};

// Turns the command line (and its manifest) into covers: outputs expanded
// (OutputPattern.h), formats following them. Before anything is rendered it
// finds what would go wrong between covers: several pictures with an output
// that names no placeholder, pictures beside a manifest, standard input read
// twice, two covers with the same output (compared as absolute paths with
// links and "." or ".." resolved), and a cover written over another cover's
// picture, which would make the result depend on the order the jobs run in;
// with several covers, an output in a folder that is not there
// (OutputFolders.h).
// The command line's --preset lies under its options (takeCommandPreset),
// and a preset's problem stops the run; no cover is written over a preset.
// Throws Failure when the manifest or a preset cannot be read.
CoverPlan planCovers(const ParsedCommand& command);

// The look that --save-preset writes, or what stops it.
struct PresetPlan {
    PresetLook look;
    QString problem; // a usage error: nothing may be written
};

// The command line's look, its --preset under its options, for
// --save-preset: refused when a setting could make no cover (settingProblem)
// or when the preset would be written over the preset it is read from.
// Throws Failure when the preset cannot be read.
PresetPlan planPresetSave(const ParsedCommand& command);

} // namespace quill
