#pragma once

#include "Dialogs.h"
#include "Surface.h"

#include <QString>
#include <functional>
#include <optional>

namespace quill {

// "Cover " followed by the file name of `path` (everything after its last
// '/' or '\', the whole path when it has neither) with its extension, if it
// has one, replaced by ".bmp", the format the save dialog offers first. A
// name that starts with its only dot (".hidden") has no extension.
QString defaultSaveName(const QString& path);

// Why the cover cannot be saved as `path`, in the window's words, or an
// empty text: a name whose extension names no format a cover is written in
// (the formats and their names are the renderer's, coverFormatOfName), and
// the picture's own file (`picturePath`), by whatever name, link or hard
// link, which the save would destroy.
QString saveRefusal(const QString& path, const QString& picturePath);

// Saving the finished cover, in this order: propose defaultSaveName(picturePath)
// in the save dialog, opened in the picture's folder, which refuses what
// saveRefusal refuses; on cancel stop: nothing has changed. Otherwise draw
// the credit line (`drawCredit`) and write the cover to the chosen path in
// the format its name asks for, as quillbox-render writes it. Write failures
// throw (see writeCoverFile); what a save that stands has to tell besides is
// shown as notes. Returns the path written, or nothing on cancel.
std::optional<QString> saveCover(UserDialogs& dialogs, const QString& picturePath, Surface& cover,
                                 const std::function<void()>& drawCredit);

} // namespace quill
