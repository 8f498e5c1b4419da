#include "PictureBytes.h"

#include "Failure.h"
#include "Messages.h"

#include <QFile>
#include <vector>

namespace quill {

QByteArray readPictureBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(msg::cannotOpenFile(path, file.errorString()));
    if (file.size() > MaxPictureFileBytes)
        throw Failure(msg::bitmapNotValid());

    // Read in chunks up to the limit rather than trusting the reported size:
    // special files report 0 and some never end. A regular file fills the
    // reserved storage exactly.
    constexpr qint64 Chunk = qint64(1) << 20;
    std::vector<char> chunk(static_cast<size_t>(Chunk));
    QByteArray data;
    data.reserve(file.size());
    for (;;) {
        const qint64 got = file.read(chunk.data(), Chunk);
        if (got < 0)
            throw Failure(msg::streamReadError());
        if (got == 0)
            break;
        if (data.size() + got > MaxPictureFileBytes)
            throw Failure(msg::bitmapNotValid());
        data.append(chunk.data(), got);
    }
    if (file.error() != QFileDevice::NoError)
        throw Failure(msg::streamReadError());
    return data;
}

} // namespace quill
