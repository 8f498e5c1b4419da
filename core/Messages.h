#pragma once

#include <QString>

// The exact texts of every failure message, kept in one place.
namespace quill::msg {

QString notAnInteger(const QString& text);
QString rangeCheckError();
QString divisionByZero();
QString floatDivisionByZero();
QString invalidFloatOperation();
QString bitmapNotValid();
QString streamReadError();
QString streamWriteError();
// Paths are shown with bytes that are not UTF-8 escaped (shownFileName).
QString cannotOpenFile(const QString& path, const QString& reason);
// The reason given with cannotOpenFile for a folder, a pipe or a device.
QString notRegularFile();
QString cannotCreateFile(const QString& path, const QString& reason);
// The reason given with cannotCreateFile for an empty name.
QString noFileNameGiven();
// Writing a file stopped early: "Stream write error", then the file and why.
QString cannotWriteFile(const QString& path, const QString& reason);
// The same where the file was being written over its earlier content.
QString cannotWriteFileContentLost(const QString& path, const QString& reason);
// Writing to a descriptor the process was given stopped early: "Stream write
// error", then which one ("standard output") and why.
QString cannotWriteStream(int fd, const QString& reason);
// The reason given with cannotWriteFile when another program keeps writing
// the same file in place for longer than a save waits.
QString fileLockedByAnotherWriter();
// Not a failure: a replacement saved without some of the earlier file's
// extended attributes; `lost` names each with the system's reason.
QString extendedAttributesNotKept(const QString& path, const QString& lost);
QString bitmapTooLarge(qint64 width, qint64 height);
// A file larger than any picture that can be opened.
QString pictureFileTooLarge(qint64 maxBytes);
// A picture file or standard input of 0 bytes, given to the renderer.
QString pictureFileEmpty();
// A cover 0 pixels high, which has no background to paint: the renderer's
// word for what the composition would fail on as a floating-point error.
QString coverWithoutRows();
// A cover whose size the file format cannot hold ("A PNG cannot hold a
// cover of 0 × 600 pixels"); `format` as the user knows it.
QString coverFormatCannotHold(const QString& format, qint64 width, qint64 height);
// Memory ran out, or something other than a std::exception was thrown.
QString outOfMemory();
QString unknownFailure();
// The renderer's line for a command it cannot run ("option --width needs a value").
QString renderUsageError(const QString& problem);
// The renderer without its built-in fonts, before any cover is made.
QString renderFontsNotLoaded();
// The renderer built without its sample picture.
QString samplePictureMissing();

// The text shown for a failure: "." is appended when the message is not empty
// and its last character sorts after "." (a letter, a digit, ":" or "/"), so
// messages ending in ".", "!", ")", a quote or a blank stay as they are.
QString withClosingDot(const QString& message);

} // namespace quill::msg
