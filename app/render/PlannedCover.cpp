#include "PlannedCover.h"

#include "FileNameBytes.h"

namespace quill {

QString coverTitle(qsizetype index, const PlannedCover& cover)
{
    return QStringLiteral("cover %1 (%2)").arg(index + 1).arg(shownFileName(cover.label));
}

} // namespace quill
