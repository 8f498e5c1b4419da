#include "FileName.h"

#include "FileNameBytes.h"

#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <unistd.h>

namespace quill {
namespace {

// The current folder, or nothing when the system cannot name it (a folder
// deeper than it can spell, or one that was removed).
std::optional<QString> currentFolder()
{
    QByteArray folder(PATH_MAX, Qt::Uninitialized);
    while (::getcwd(folder.data(), size_t(folder.size())) == nullptr) {
        if (errno != ERANGE)
            return std::nullopt;
        folder.resize(folder.size() * 2);
    }
    folder.truncate(qsizetype(qstrlen(folder.constData())));
    return fileNameFromBytes(folder);
}

// Drops empty and "." components; a name of nothing else is the folder itself.
QString withoutDotComponents(const QString& path)
{
    const bool absolute = path.startsWith(QLatin1Char('/'));
    QStringList kept;
    for (const QString& component : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (component != QLatin1String("."))
            kept << component;
    }
    const QString joined = kept.join(QLatin1Char('/'));
    if (absolute)
        return QLatin1Char('/') + joined;
    return joined.isEmpty() ? QStringLiteral(".") : joined;
}

} // namespace

QString fileNameOf(const QString& path)
{
    return path.mid(std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
}

QString absoluteFilePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    if (path.startsWith(QLatin1Char('/')))
        return withoutDotComponents(path);
    const std::optional<QString> folder = currentFolder();
    if (!folder)
        return withoutDotComponents(path);
    const QString absolute = withoutDotComponents(*folder + QLatin1Char('/') + path);
    if (fileNameBytes(absolute).size() >= PATH_MAX)
        return withoutDotComponents(path);
    return absolute;
}

} // namespace quill
