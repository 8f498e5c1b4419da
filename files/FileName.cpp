/*
 * Cuts the file name from a path and makes relative paths absolute as text, asking the system for
 * the current folder.
 */
#include "FileName.h"

#include "FileNameBytes.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <unistd.h>

namespace quill {
namespace {

QString currentFolder()
{
    QByteArray folder(PATH_MAX, Qt::Uninitialized);
    // ERANGE means the buffer is too small, so it doubles until the folder fits.
    while (::getcwd(folder.data(), size_t(folder.size())) == nullptr) {
        if (errno != ERANGE)
            return QStringLiteral("/");
        folder.resize(folder.size() * 2);
    }
    folder.truncate(qsizetype(qstrlen(folder.constData())));
    return fileNameFromBytes(folder);
}

} // namespace

QString fileNameOf(const QString& path)
{
    // A missing separator gives -1, so a path with neither starts at 0 and is kept whole.
    return path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
}

QString absoluteFilePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    return QDir::cleanPath(currentFolder() + QLatin1Char('/') + path);
}

} // namespace quill
