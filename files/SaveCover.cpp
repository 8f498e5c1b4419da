/*
 * Runs drawCredit before the save dialog opens, so its effect stays even when the dialog is
 * cancelled and no file is written.
 */
#include "SaveCover.h"

#include "CoverBmpWriter.h"
#include "FileName.h"

namespace quill {

QString defaultSaveName(const QString& path)
{
    return QStringLiteral("Cover ") + fileNameOf(path);
}

void saveCover(UserDialogs& dialogs, const QString& openedPath, Surface& cover,
               const std::function<void()>& drawCredit)
{
    drawCredit();
    const std::optional<QString> chosen = dialogs.savePicture(defaultSaveName(openedPath));
    if (!chosen)
        return;
    writeCoverFile(*chosen, cover);
}

} // namespace quill
