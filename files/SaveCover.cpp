#include "SaveCover.h"

#include "CoverBmpWriter.h"

#include <algorithm>

namespace quill {

QString DefaultSaveName(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return QStringLiteral("Cover ") + path.mid(cut + 1);
}

void SaveCover(UserDialogs& dialogs, const QString& openedPath, Surface& cover,
               const std::function<void()>& drawCredit)
{
    drawCredit();
    const std::optional<QString> chosen = dialogs.savePicture(DefaultSaveName(openedPath));
    if (!chosen)
        return;
    writeCoverFile(*chosen, cover);
}

} // namespace quill
