#pragma once

#include "BatchProgress.h"
#include "PlannedCover.h"

#include <QList>

namespace quill {

// The jobs a run uses when none are asked for: one per core.
int defaultJobCount();

// Renders every cover exactly as a single render would (renderCover), with
// up to `jobs` covers at once, each taken from opening its picture to writing
// its file before the job takes the next: memory grows with the jobs, never
// with the number of covers. Covers that replace files are made durable
// together (ReplacementBatch) and counted once they took their names. A
// cover that fails is reported to `progress` and the others go on. Needs the
// application object and the built-in fonts.
void renderCovers(const QList<PlannedCover>& covers, int jobs, BatchProgress& progress);

} // namespace quill
