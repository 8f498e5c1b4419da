#include "SaveCover.h"

#include "CoverFile.h"
#include "Failure.h"
#include "FileName.h"
#include "FileNameBytes.h"
#include "Messages.h"
#include "SameFile.h"

namespace quill {
namespace {

// The folder `path` names a file in: everything before its last '/'.
QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash > 0 ? path.left(slash) : slash == 0 ? QStringLiteral("/") : QString();
}

// The extension of a file name, from its last dot; none for a name whose
// only dot is its first character.
QString extensionOf(const QString& path)
{
    const QString name = fileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.mid(dot) : QString();
}

} // namespace

QString defaultSaveName(const QString& path)
{
    // The picture's own extension would promise a format the cover is not in.
    const QString name = fileNameOf(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    return QStringLiteral("Cover ") + stem + QStringLiteral(".bmp");
}

QString saveRefusal(const QString& path, const QString& picturePath)
{
    if (!coverFormatOfName(path))
        return QStringLiteral("Обложку можно сохранить как BMP (.bmp), PNG (.png), JPEG (.jpg, "
                              ".jpeg) или WebP (.webp), но не как «%1». Выберите одно из этих "
                              "расширений или имя без расширения (BMP).")
            .arg(extensionOf(path));
    if (!picturePath.isEmpty() && namesOneFile(path, picturePath))
        return QStringLiteral("«%1» — это открытое изображение, из которого сделана обложка: "
                              "сохранение уничтожило бы его. Выберите другое имя.")
            .arg(shownFileName(fileNameOf(path)));
    return QString();
}

std::optional<QString> saveCover(UserDialogs& dialogs, const QString& picturePath, Surface& cover,
                                 const std::function<void()>& drawCredit)
{
    const auto refusal = [&picturePath](const QString& path) {
        return saveRefusal(path, picturePath);
    };
    const std::optional<QString> chosen =
        dialogs.savePicture(folderOf(picturePath), defaultSaveName(picturePath), refusal);
    if (!chosen)
        return std::nullopt;
    // The dialog has refused these names already; nothing else may write them.
    if (const QString refused = refusal(*chosen); !refused.isEmpty())
        throw Failure(refused);
    drawCredit();
    for (const QString& note : writeCoverFile(*chosen, cover, *coverFormatOfName(*chosen)))
        dialogs.showNote(msg::withClosingDot(note));
    return chosen;
}

} // namespace quill
