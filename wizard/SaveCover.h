#pragma once

#include "Dialogs.h"
#include "Surface.h"

#include <QString>
#include <functional>

namespace quill {

// "Cover " followed by the file name of `path` (everything after its last
// '/' or '\', the whole path when it has neither) with its extension, if it
// has one, replaced by ".bmp", the format the cover is written in. A name
// that starts with its only dot (".hidden") has no extension.
QString defaultSaveName(const QString& path);

// Saving the finished cover, in this order: draw the credit line
// (`drawCredit`); propose defaultSaveName(openedPath) in the save dialog;
// on cancel stop (the credit stays on the cover); otherwise write the cover
// to the chosen path: a PNG for a name ending in ".png", the 24-bit BMP for
// any other name. Write failures throw (see writeCoverFile); what a save
// that stands has to tell besides is shown as notes.
void saveCover(UserDialogs& dialogs, const QString& openedPath, Surface& cover,
               const std::function<void()>& drawCredit);

} // namespace quill
