#include "SafeFileWrite.h"

#include "Failure.h"
#include "Messages.h"

#include <QSaveFile>

namespace quill {

QString trimmedSystemReason(QString reason)
{
    while (!reason.isEmpty() && (reason.back().isSpace() || reason.back() == u'.'))
        reason.chop(1);
    return reason;
}

void writeFileSafely(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile file(path);
    // QSaveFile would accept an empty name and only fail at commit.
    if (path.isEmpty() || !file.open(QIODevice::WriteOnly)) {
        const QString reason =
            path.isEmpty() ? QStringLiteral("No file name specified") : file.errorString();
        throw Failure(msg::cannotCreateFile(path, trimmedSystemReason(reason)));
    }
    if (!write(file)) {
        file.cancelWriting();
        throw Failure(msg::streamWriteError());
    }
    if (!file.commit())
        throw Failure(msg::streamWriteError());
}

} // namespace quill
