/*
 * Copies attributes by listing the source's names, reading each value and setting it on the target
 * unless the target already matches. One helper does the sizing for both the name list and the
 * values, and hands a failure back as an errno number. An attribute that fails is noted with its
 * reason, and the loop goes on to the next.
 */
#include "ExtendedAttributes.h"

#include "SystemReason.h"

#include <QByteArray>
#include <QList>
#include <cerrno>
#include <optional>
#include <sys/xattr.h>

namespace quill {
namespace {

// Reads what a size-asking call gives: called with no room for the size,
// then with that room, again while the value grows in between (ERANGE).
template <typename Read> std::optional<QByteArray> readGrowing(Read read, int& error)
{
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) {
            error = errno;
            return std::nullopt;
        }
        QByteArray bytes(qsizetype(size), Qt::Uninitialized);
        const ssize_t got = read(bytes.data(), size_t(bytes.size()));
        if (got >= 0) {
            // The value may have shrunk since its size was asked.
            bytes.truncate(qsizetype(got));
            return bytes;
        }
        if (errno != ERANGE) {
            error = errno;
            return std::nullopt;
        }
    }
}

QList<QByteArray> attributeNames(int fd)
{
    int error = 0;
    const std::optional<QByteArray> list = readGrowing(
        [fd](char* names, size_t size) { return ::flistxattr(fd, names, size); }, error);
    if (!list)
        return {}; // a file system without them has nothing to copy
    // The list ends each name with a zero byte, so two names split into three parts, the last one
    // empty and dropped below.
    QList<QByteArray> names = list->split('\0');
    names.removeAll(QByteArray());
    return names;
}

std::optional<QByteArray> attributeValue(int fd, const QByteArray& name, int& error)
{
    return readGrowing(
        [&](char* value, size_t size) { return ::fgetxattr(fd, name.constData(), value, size); },
        error);
}

} // namespace

QStringList copyExtendedAttributes(int from, int to)
{
    QStringList lost;
    for (const QByteArray& name : attributeNames(from)) {
        int error = 0;
        const std::optional<QByteArray> value = attributeValue(from, name, error);
        if (value) {
            int ignored = 0;
            // A failed read on the target yields no value, which never equals a present one, so
            // the attribute is then set.
            if (attributeValue(to, name, ignored) == value)
                continue;
            if (::fsetxattr(to, name.constData(), value->constData(), size_t(value->size()), 0) ==
                0)
                continue;
            error = errno;
        }
        lost << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(name), systemReason(error));
    }
    return lost;
}

} // namespace quill
