#pragma once

#include "PlannedCover.h"

#include <QList>
#include <QString>

namespace quill {

// What is wrong with the folders a run's covers would be made in: the first
// folder that does not exist or is no folder, with the number of covers it
// would take, as in "the folder /w/covers does not exist; 12 covers would be
// written into it". Outputs are taken as the write takes them, symbolic
// links followed; standard output has no folder. A folder the system will
// not look into (no permission) is left to each cover's write to tell.
// Empty when nothing is wrong.
// ASSUMPTION: the outputs' fields are replaced.
QString outputFolderProblem(const QList<PlannedCover>& covers);

} // namespace quill
