/*
 * Works out whether two names, or a name and an open descriptor, stand for one file. The links of
 * a name's last component are followed first, then its folder is resolved, and the results become
 * prefixed text keys for the name, the folder entry and the inode; two lists with a key in common
 * mean one file. Nothing is cached between calls, so an answer describes the file system only as
 * it was when asked.
 */
#include "SameFile.h"

#include "FileName.h"
#include "FileNameBytes.h"
#include "FolderCase.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quill {
namespace {

// A name's folder with its last '/', or "" for a bare name; its last component.
QByteArray folderPartOf(const QByteArray& name)
{
    // Without a '/' lastIndexOf gives -1, so the folder is empty and the last component is the
    // whole name; "/a/pic.png" splits into "/a/" and "pic.png".
    return name.left(name.lastIndexOf('/') + 1);
}

QByteArray lastComponentOf(const QByteArray& name)
{
    return name.mid(name.lastIndexOf('/') + 1);
}

// The folder as the system opens it: "" is the current folder, "/" the root.
QByteArray openableFolder(const QByteArray& folderPart)
{
    return folderPart.isEmpty() ? QByteArrayLiteral(".") : folderPart;
}

// The folder with its links resolved, or nothing when it cannot be.
std::optional<QByteArray> resolvedFolder(const QByteArray& folder)
{
    char* real = ::realpath(folder.constData(), nullptr);
    if (real == nullptr)
        return std::nullopt;
    QByteArray resolved(real);
    std::free(real);
    return resolved;
}

// The target of the link `path`, however long; nothing when it is no link.
std::optional<QByteArray> linkTarget(const QByteArray& path)
{
    QByteArray target(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (n < 0)
            return std::nullopt;
        // readlink cuts a long target short without an error and adds no terminator. A full buffer
        // may therefore hold only part of the target: one of exactly 256 bytes is read again with
        // room for 512.
        if (n < target.size()) {
            target.truncate(qsizetype(n));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

QByteArray inodeKey(const struct stat& status)
{
    return QByteArrayLiteral("inode:") + QByteArray::number(quint64(status.st_dev)) + ':' +
           QByteArray::number(quint64(status.st_ino));
}

bool namesAFolder(const QByteArray& component)
{
    // The last component is empty when the name ends in '/'.
    return component.isEmpty() || component == "." || component == "..";
}

} // namespace

QByteArray fileBehindLinks(const QByteArray& name)
{
    QByteArray current = name;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        if (namesAFolder(lastComponentOf(current)))
            return current;
        const std::optional<QByteArray> target = linkTarget(current);
        // readlink fails on a plain file and on a missing one alike, so both end the walk here.
        if (!target || target->isEmpty())
            return current;
        // With "/a/link" pointing to "../b/x.png" the next name is "/a/../b/x.png".
        current = target->startsWith('/') ? *target : folderPartOf(current) + *target;
    }
    return current;
}

QByteArray linkedFileName(const QByteArray& absolutePath)
{
    const QByteArray file = fileBehindLinks(absolutePath);
    const QByteArray base = lastComponentOf(file);
    // A name ending in ".." or '/' has no file part to split off, so the whole of it is resolved
    // as the folder.
    const std::optional<QByteArray> folder =
        resolvedFolder(openableFolder(namesAFolder(base) ? file : folderPartOf(file)));
    if (!folder)
        return file;
    if (namesAFolder(base))
        return *folder;
    // Only the root resolves to a name that ends in '/'; a second one would make "//pic.png".
    return folder->endsWith('/') ? *folder + base : *folder + '/' + base;
}

QList<QByteArray> fileIdentityKeys(const QString& path)
{
    const QByteArray name = fileNameBytes(absoluteFilePath(path));
    const QByteArray linked = linkedFileName(name);
    QList<QByteArray> keys{QByteArrayLiteral("name:") + linked};
    const QByteArray file = fileBehindLinks(name);
    const QByteArray base = lastComponentOf(file);
    if (!namesAFolder(base)) {
        const QByteArray folder = openableFolder(folderPartOf(file));
        struct stat folderStatus {};
        if (::stat(folder.constData(), &folderStatus) == 0) {
            // This key needs only the folder to exist, so two spellings of a file not yet made
            // still meet. The prefixes keep keys of different kinds from matching by chance.
            keys << QByteArrayLiteral("entry:") + QByteArray::number(quint64(folderStatus.st_dev)) +
                        ':' + QByteArray::number(quint64(folderStatus.st_ino)) + '/' + base;
            if (folderFoldsCase(folder))
                keys << QByteArrayLiteral("folded:") + caseFoldedName(linked);
        }
    }
    struct stat status {};
    if (::stat(file.constData(), &status) == 0)
        keys << inodeKey(status);
    return keys;
}

QList<QByteArray> descriptorIdentityKeys(int fd)
{
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    QList<QByteArray> keys{inodeKey(status)};
    // The name the file is open under, unless it was removed since.
    const std::optional<QByteArray> name =
        linkTarget(QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd));
    struct stat named {};
    // The link's text may be out of date, since the file can be removed or another can take its
    // name. Its keys count only while the name still leads to the same device and inode.
    if (name && name->startsWith('/') && ::stat(name->constData(), &named) == 0 &&
        named.st_dev == status.st_dev && named.st_ino == status.st_ino) {
        for (const QByteArray& key : fileIdentityKeys(fileNameFromBytes(*name))) {
            if (!keys.contains(key))
                keys << key;
        }
    }
    return keys;
}

bool sharesIdentityKey(const QList<QByteArray>& keys, const QList<QByteArray>& others)
{
    // An empty list shares nothing, so a descriptor without keys matches no file.
    for (const QByteArray& key : keys) {
        if (others.contains(key))
            return true;
    }
    return false;
}

bool namesOneFile(const QString& path, const QString& other)
{
    return sharesIdentityKey(fileIdentityKeys(path), fileIdentityKeys(other));
}

} // namespace quill
