#include "SaveCover.h"

#include "CoverBmpWriter.h"
#include "FileName.h"

namespace quill {

QString DefaultSaveName(const QString& path)
{
    return QStringLiteral("Cover ") + fileNameOf(path);
}

void saveCover(UserDialogs& dialogs, const QString& openedPath, Surface& cover,
               const std::function<void()>& drawCredit)
{
    drawCredit();
    const std::optional<QString> chosen = dialogs.savePicture(DefaultSaveName(openedPath));
    if (!chosen)
        return;
    writeCoverFile(*chosen, cover);
}

} // namespace quill
