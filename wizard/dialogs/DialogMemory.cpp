#include "DialogMemory.h"

#include "FileNameBytes.h"
#include "LeftoverFiles.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

const QByteArray FolderPrefix = QByteArrayLiteral("Quillbox-");

} // namespace

void removeLeftoverDialogMemory(const QString& temporaryFolder)
{
    const QDir temporary(temporaryFolder);
    const QStringList names =
        temporary.entryList({QString::fromLatin1(FolderPrefix) + QLatin1Char('*')},
                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        // A folder of this process's own number may be this run's: it stays.
        if (!leftByEndedProcess(fileNameBytes(name), FolderPrefix, true))
            continue;
        const QString path = temporary.filePath(name);
        struct stat status {};
        if (::lstat(fileNameBytes(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
            status.st_uid == ::geteuid())
            QDir(path).removeRecursively();
    }
}

namespace {

// "Quillbox-", this process's number and a random part, in the system's
// folder for temporary files.
QString folderTemplate()
{
    const QDir temporary(QDir::tempPath());
    removeLeftoverDialogMemory(temporary.path());
    return temporary.filePath(fileNameFromBytes(processTaggedPrefix(FolderPrefix)) +
                              QStringLiteral("XXXXXX"));
}

} // namespace

QString keepDialogMemoryForThisRun()
{
    // Removed at exit, after every dialog, and so every settings write, is gone.
    static QTemporaryDir folder(folderTemplate());
    static const QString path = [] {
        if (!folder.isValid())
            return QString();
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, folder.path());
        return folder.path();
    }();
    return path;
}

} // namespace quill
