#include "OpenPicture.h"

#include "FileName.h"
#include "PictureOpener.h"

#include <QFileInfo>

namespace quill {

OpenOutcome openPictureInto(UserDialogs& dialogs, QString& keptPath, tImg& picture, tImg& cover)
{
    const std::optional<QString> chosen = dialogs.openPicture();
    if (!chosen)
        return OpenOutcome::Cancelled;
    keptPath = *chosen;
    // Regular files only: a folder does not count, and a pipe or device
    // could block or never end.
    if (chosen->isEmpty() || !QFileInfo(*chosen).isFile())
        return OpenOutcome::Missing;

    CreateImg(picture.Bitmap, 800, 600);
    CreateImg(cover.Bitmap, 800, 600);
    *picture.Bitmap = openPictureFile(*chosen);
    return OpenOutcome::Opened;
}

QString titleForPath(const QString& path)
{
    return QStringLiteral("Мастер создания обложек: ") + fileNameOf(path);
}

} // namespace quill
