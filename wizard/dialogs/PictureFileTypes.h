#pragma once

#include <QString>
#include <QStringList>

namespace quill {

// The file types the picture dialogs offer, in order, as shown: "All" with
// every pattern first, then the registered formats from the last registered
// (the two JPEG extensions) to the first (metafiles), then PNG, GIF and the
// other formats that Qt's installed readers take.
QStringList pictureFileTypes();

// The file types the save dialog offers, in order, as shown: the formats a
// cover is written in, BMP first.
QStringList coverFileTypes();

// The patterns of one file type: the part in parentheses split at ';'.
QStringList patternsOfFileType(const QString& fileType);

// `name` with the extension of a file type's first pattern in place of its
// own, or added where it has none. A name's extension is what follows its
// last dot (not a dot it starts with) when that is letters and digits only
// or nothing, so that "Cover v1.2 final" keeps its words.
QString withExtensionOfFileType(const QString& name, const QString& fileType);

} // namespace quill
