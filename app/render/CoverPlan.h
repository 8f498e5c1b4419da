#pragma once

#include "PlannedCover.h"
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
// Throws Failure when the manifest cannot be read.
CoverPlan planCovers(const ParsedCommand& command);

} // namespace quill
