/*
 * Builds the texts shown for failures and notices, with functions that keep no state and throw
 * nothing themselves. A path goes through shownFileName once before it enters a text. The write
 * failures build on one another, from streamWriteError through cannotWriteFile to
 * cannotWriteFileContentLost, so a change to the inner wording reaches the outer ones.
 * withClosingDot works on a finished message instead of making one.
 */
#include "Messages.h"

#include "FileNameBytes.h"

namespace quill::msg {

QString notAnInteger(const QString& text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

QString rangeCheckError()
{
    return QStringLiteral("Range check error");
}
QString divisionByZero()
{
    return QStringLiteral("Division by zero");
}
QString floatDivisionByZero()
{
    return QStringLiteral("Floating point division by zero");
}
QString invalidFloatOperation()
{
    return QStringLiteral("Invalid floating point operation");
}
QString bitmapNotValid()
{
    return QStringLiteral("Bitmap image is not valid");
}
QString streamReadError()
{
    return QStringLiteral("Stream read error");
}
QString streamWriteError()
{
    return QStringLiteral("Stream write error");
}

QString cannotOpenFile(const QString& path, const QString& reason)
{
    // Both values go into one arg call, which fills the markers in a single pass: a file name
    // containing "%2" stays as it is. Two chained calls would put the reason into the name.
    return QStringLiteral("Cannot open file \"%1\". %2").arg(shownFileName(path), reason);
}

QString notRegularFile()
{
    return QStringLiteral("Not a regular file");
}

QString cannotCreateFile(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(shownFileName(path), reason);
}

QString cannotWriteFile(const QString& path, const QString& reason)
{
    return streamWriteError() +
           QStringLiteral(". Could not write \"%1\": %2").arg(shownFileName(path), reason);
}

QString cannotWriteFileContentLost(const QString& path, const QString& reason)
{
    // The path is handed on unescaped because cannotWriteFile escapes it. The added sentence
    // brings its own leading dot, so a reason ending in one would show two.
    return cannotWriteFile(path, reason) +
           QStringLiteral(". The earlier content of the file is lost");
}

QString cannotWriteStream(int fd, const QString& reason)
{
    // Descriptor 1 or 2 is named in words, any other by number: 5 gives "descriptor 5".
    const QString stream = fd == 1   ? QStringLiteral("standard output")
                           : fd == 2 ? QStringLiteral("standard error")
                                     : QStringLiteral("descriptor %1").arg(fd);
    return streamWriteError() + QStringLiteral(". Could not write %1: %2").arg(stream, reason);
}

QString fileLockedByAnotherWriter()
{
    return QStringLiteral("Another program is writing it");
}

QString extendedAttributesNotKept(const QString& path, const QString& lost)
{
    return QStringLiteral("\"%1\" was saved without some extended attributes of the file it "
                          "replaced: %2")
        .arg(shownFileName(path), lost);
}

QString bitmapTooLarge(qint64 width, qint64 height)
{
    return QStringLiteral("Bitmap of %1 × %2 pixels is too large").arg(width).arg(height);
}

QString pictureFileTooLarge(qint64 maxBytes)
{
    return QStringLiteral("Picture file is too large: more than %1 bytes").arg(maxBytes);
}

QString pictureFileEmpty()
{
    return QStringLiteral("Picture file is empty");
}

QString coverWithoutRows()
{
    return QStringLiteral("A cover must be at least 1 pixel high");
}

QString coverFormatCannotHold(const QString& format, qint64 width, qint64 height)
{
    // Each chained arg fills the lowest-numbered marker left, so the calls must stay in the order
    // format, width, height.
    return QStringLiteral("A %1 cannot hold a cover of %2 × %3 pixels")
        .arg(format)
        .arg(width)
        .arg(height);
}

QString noFileNameGiven()
{
    return QStringLiteral("No file name specified");
}

QString samplePictureMissing()
{
    return QStringLiteral("The built-in sample picture is missing");
}

QString outOfMemory()
{
    return QStringLiteral("Out of memory");
}
QString unknownFailure()
{
    return QStringLiteral("Unknown failure");
}

QString renderUsageError(const QString& problem)
{
    return QStringLiteral("quillbox-render: %1. Try 'quillbox-render --help'.").arg(problem);
}

QString renderFontsNotLoaded()
{
    return QStringLiteral("quillbox-render: the built-in Tahoma faces could not be loaded");
}

QString withClosingDot(const QString& message)
{
    // The empty test must come first, since back() needs a last character. The comparison is by
    // UTF-16 code: "Out of memory" ends in "y", which is above ".", and gains a dot, while the
    // text of renderUsageError already ends in one and stays unchanged.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

} // namespace quill::msg
