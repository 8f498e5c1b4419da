#pragma once

#include <QString>
#include <QStringList>

namespace quill {

// The file types the picture dialogs offer, in order, as shown: "All" with
// every pattern first, then the registered formats from the last registered
// (the two JPEG extensions) to the first (metafiles), then PNG, GIF and the
// other formats that Qt's installed readers take.
QStringList pictureFileTypes();

// The patterns of one file type: the part in parentheses split at ';'.
QStringList patternsOfFileType(const QString& fileType);

} // namespace quill
