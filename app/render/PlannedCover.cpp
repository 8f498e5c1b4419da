/*
 * Words a cover's title and a count of covers for messages; index 2 is shown as "cover 3".
 */
#include "PlannedCover.h"

#include "FileNameBytes.h"

namespace quill {

QString coverTitle(qsizetype index, const PlannedCover& cover)
{
    return QStringLiteral("cover %1 (%2)").arg(index + 1).arg(shownFileName(cover.label));
}

QString coversCounted(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 cover") : QStringLiteral("%1 covers").arg(count);
}

} // namespace quill
