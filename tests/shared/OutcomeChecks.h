#pragma once

#include <QByteArray>
#include <QString>
#include <string>

// The contract every input must keep, whatever its bytes: shared by the fuzz
// targets and by the test that replays old crashers in the normal build.
namespace quill::fuzz {

// Each runs one entry point on one input and describes what went wrong, or
// returns an empty string when the input ended well: in a picture within the
// bitmap limit (or a number), or in a Failure whose message is one the user
// may see for that entry point. Crashes and hangs are left to the caller's
// sanitizers and time limits.

// decodeBmp: a picture, "Stream read error", "Bitmap image is not valid" or
// "Bitmap of W × H pixels is too large" for a size that really is too large.
std::string checkBmpReader(const QByteArray& data);

// openPictureBytes (the JPEG attempt, then the bitmap attempt): the same
// outcomes, except that any size a JPEG can have may be too large, since
// the decoder's own memory can run out before the bitmap limit is reached.
std::string checkPictureOpener(const QByteArray& data);

// openAnyPictureBytes (the renderer's opening: also PNG through libspng and
// Qt's readers), with a transparent colour asked for at most once: the same
// outcomes as checkPictureOpener.
std::string checkAnyPictureOpener(const QByteArray& data);

// Which sizes may be called too large.
enum class TooLarge {
    PastTheLimit, // only a size whose storage passes the bitmap limit
    OrJpegWork,   // also any JPEG size: the decoder's own memory may run out first
};

// Whether `message` is exactly "Bitmap of W × H pixels is too large" for a
// size that `rule` allows to be called so.
bool isHonestTooLarge(const QString& message, TooLarge rule);

// parseInteger on the input read as UTF-8 text: the value an independent reading
// of the standard conversion gives, or "'<text>' is not a valid integer
// value" exactly when that reading refuses the text.
std::string checkIntConvert(const QByteArray& data);

} // namespace quill::fuzz
