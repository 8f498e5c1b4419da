/*
 * Works out which file a path really names, so that two spellings of it can be compared.
 * linkedFileName follows the last component link by link and has the system resolve the folder
 * each time; fileIdentityKeys builds its keys from that result.
 */
#include "SameFile.h"

#include "FileName.h"
#include "FileNameBytes.h"

#include <QDir>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

// "." and ".." folded as text, for names the system cannot resolve.
QByteArray cleaned(const QByteArray& path)
{
    return fileNameBytes(QDir::cleanPath(fileNameFromBytes(path)));
}

// The folder with its links resolved, or as text when it does not exist.
QByteArray resolvedFolder(const QByteArray& folder)
{
    char* real = ::realpath(folder.constData(), nullptr);
    if (real == nullptr)
        return cleaned(folder);
    QByteArray resolved(real);
    std::free(real);
    return resolved;
}

// The target of the link `path`; nothing when it is no link.
std::optional<QByteArray> linkTarget(const QByteArray& path)
{
    QByteArray target(256, Qt::Uninitialized);
    // readlink cuts a long target short without an error, so a full buffer may hold only part of
    // it: 256 bytes returned means another try with 512.
    for (;;) {
        const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return std::nullopt;
        if (n < target.size()) {
            target.truncate(qsizetype(n));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

} // namespace

QByteArray linkedFileName(const QByteArray& absolutePath)
{
    QByteArray current = absolutePath;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        const qsizetype slash = current.lastIndexOf('/');
        const QByteArray base = current.mid(slash + 1);
        // Such a name has no last component that could itself be a link, so it is resolved whole,
        // as a folder.
        if (slash < 0 || base.isEmpty() || base == "." || base == "..")
            return resolvedFolder(current);
        QByteArray folder = resolvedFolder(slash == 0 ? QByteArray("/") : current.left(slash));
        if (!folder.endsWith('/'))
            folder += '/';
        const QByteArray file = folder + base;
        const std::optional<QByteArray> target = linkTarget(file);
        if (!target || target->isEmpty())
            return file;
        // A relative target counts from the link's folder: /a/b/link to ../c becomes /a/b/../c,
        // and the next round resolves /a/b/.. to /a.
        current = target->startsWith('/') ? *target : folder + *target;
    }
    return current;
}

QList<QByteArray> fileIdentityKeys(const QString& path)
{
    const QByteArray linked = linkedFileName(fileNameBytes(absoluteFilePath(path)));
    // The name key is present even when the file does not exist yet.
    QList<QByteArray> keys{QByteArrayLiteral("name:") + linked};
    struct stat file {};
    if (::stat(linked.constData(), &file) == 0)
        keys << QByteArrayLiteral("inode:") + QByteArray::number(quint64(file.st_dev)) + ':' +
                    QByteArray::number(quint64(file.st_ino));
    return keys;
}

} // namespace quill
