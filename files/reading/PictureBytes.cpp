/*
 * Runs the bounded file and stream reads and turns their two plain exceptions into Failures with a
 * message.
 */
#include "PictureBytes.h"

#include "Failure.h"
#include "Messages.h"

namespace quill {
namespace {

// The picture's own failures for what the bounded reads report.
template <typename Read> QByteArray readPicture(qint64 maxBytes, const Read& read)
{
    try {
        return read();
    } catch (const FileTooLarge&) {
        // maxBytes only words the message here; `read` applies its own bound, so callers must give
        // both the same value.
        throw Failure(msg::pictureFileTooLarge(maxBytes));
    } catch (const FileReadFailed&) {
        throw Failure(msg::streamReadError());
    }
}

} // namespace

// Input that ends before 14 bytes is returned by the bounded reads without this check.
bool mayStartJpegOrBitmap(const QByteArray& firstBytes)
{
    return firstBytes.startsWith("\xFF\xD8") || firstBytes.startsWith("BM");
}

QByteArray readPictureBytes(const QString& path, const PictureStartCheck& mayStartAPicture)
{
    return readPicture(MaxPictureFileBytes, [&] {
        return readBoundedFile(path, MaxPictureFileBytes, mayStartAPicture);
    });
}

QByteArray readPictureStream(int fd, qint64 maxBytes, const PictureStartCheck& mayStartAPicture)
{
    return readPicture(maxBytes, [&] { return readBoundedStream(fd, maxBytes, mayStartAPicture); });
}

} // namespace quill
