#include "OpenPicture.h"

#include "FileName.h"
#include "PictureBytes.h"
#include "PictureOpener.h"

namespace quill {

OpenOutcome openPictureInto(UserDialogs& dialogs, QString& keptPath, tImg& picture, tImg& cover)
{
    const std::optional<QString> chosen = dialogs.openPicture();
    if (!chosen)
        return OpenOutcome::Cancelled;
    keptPath = *chosen;
    // Regular files only, as every picture is read: a folder does not count,
    // and a pipe or a device is taken for a missing file, without a message.
    if (chosen->isEmpty() || pathKind(*chosen) != PathKind::RegularFile)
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
