/*
 * Finds the first folder among the covers' outputs that cannot take a file, before anything is
 * written. Each output is reduced to the folder its file would land in, each distinct folder is
 * asked of the system once, and the covers meant for the first bad one are counted for the
 * message. Nothing is created here, so the answer holds only for the moment of asking.
 */
#include "OutputFolders.h"

#include "FileName.h"
#include "FileNameBytes.h"
#include "RenderRequest.h"
#include "SameFile.h"

#include <QHash>
#include <cerrno>
#include <sys/stat.h>

namespace quill {
namespace {

enum class FolderState { There, Missing, NoFolder };

// The folder the file an output names would be made in, its links followed
// as the write follows them; empty for a relative name in the current folder.
QByteArray folderOfOutput(const QString& output)
{
    // Links are followed before the name is cut: for a link /a/x.png to /b/y.png the folder that
    // matters is /b.
    const QByteArray file = fileBehindLinks(fileNameBytes(absoluteFilePath(output)));
    const qsizetype slash = file.lastIndexOf('/');
    if (slash < 0)
        return QByteArray();
    return slash == 0 ? QByteArrayLiteral("/") : file.left(slash);
}

FolderState stateOf(const QByteArray& folder)
{
    struct stat status {};
    // stat follows links, so a link to a folder counts as There.
    if (::stat(folder.constData(), &status) == 0)
        return S_ISDIR(status.st_mode) ? FolderState::There : FolderState::NoFolder;
    if (errno == ENOENT)
        return FolderState::Missing;
    // A part of the path above the last one is a file, as in "/w/a.txt/covers".
    if (errno == ENOTDIR)
        return FolderState::NoFolder;
    return FolderState::There;
}

} // namespace

QString outputFolderProblem(const QList<PlannedCover>& covers)
{
    QHash<QByteArray, FolderState> states;
    QByteArray wrong;
    FolderState wrongState = FolderState::There;
    qsizetype coversThere = 0;
    for (const PlannedCover& cover : covers) {
        if (cover.request.output == StandardStreamName)
            continue;
        const QByteArray folder = folderOfOutput(cover.request.output);
        if (folder.isEmpty())
            continue;
        auto known = states.constFind(folder);
        if (known == states.constEnd())
            known = states.insert(folder, stateOf(folder));
        if (*known == FolderState::There)
            continue;
        // The first bad folder stays the one reported. With outputs in /a, /b and /a, both
        // missing, the message names /a and counts 2 covers.
        if (wrong.isEmpty()) {
            wrong = folder;
            wrongState = *known;
        }
        if (folder == wrong)
            ++coversThere;
    }
    if (wrong.isEmpty())
        return QString();
    const QString shown = shownFileName(fileNameFromBytes(wrong));
    return (wrongState == FolderState::Missing
                ? QStringLiteral("the folder %1 does not exist").arg(shown)
                : QStringLiteral("%1 is not a folder").arg(shown)) +
           QStringLiteral("; %1 would be written into it").arg(coversCounted(coversThere));
}

} // namespace quill
