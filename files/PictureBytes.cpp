#include "PictureBytes.h"

#include "Failure.h"
#include "Messages.h"

#include <QFile>
#include <algorithm>

namespace quill {

QByteArray readPictureBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(msg::cannotOpenFile(path, file.errorString()));
    if (file.size() > MaxPictureFileBytes)
        throw Failure(msg::bitmapNotValid());

    // Read in chunks up to the limit rather than trusting the reported size:
    // special files report 0 and some never end.
    constexpr qint64 Chunk = qint64(1) << 20;
    QByteArray data;
    data.reserve(file.size());
    for (;;) {
        const qint64 before = data.size();
        const qint64 want = std::min(Chunk, MaxPictureFileBytes + 1 - before);
        data.resize(before + want);
        const qint64 got = file.read(data.data() + before, want);
        if (got < 0) {
            throw Failure(msg::streamReadError());
        }
        data.resize(before + got);
        if (got == 0)
            break;
        if (data.size() > MaxPictureFileBytes)
            throw Failure(msg::bitmapNotValid());
    }
    if (file.error() != QFileDevice::NoError)
        throw Failure(msg::streamReadError());
    return data;
}

} // namespace quill
