#include "SaveCover.h"

#include "CoverFile.h"
#include "FileName.h"
#include "Messages.h"

namespace quill {

QString defaultSaveName(const QString& path)
{
    // The picture's own extension would promise a format the cover is not in.
    const QString name = fileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    return QStringLiteral("Cover ") + stem + QStringLiteral(".bmp");
}

void saveCover(UserDialogs& dialogs, const QString& openedPath, Surface& cover,
               const std::function<void()>& drawCredit)
{
    drawCredit();
    const std::optional<QString> chosen = dialogs.savePicture(defaultSaveName(openedPath));
    if (!chosen)
        return;
    for (const QString& note : writeCoverFile(*chosen, cover))
        dialogs.showNote(msg::withClosingDot(note));
}

} // namespace quill
