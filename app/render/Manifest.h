#pragma once

#include "PlannedCover.h"

#include <QList>
#include <QString>

namespace quill {

// A manifest lists settings, not pictures: far less than this. A larger
// file is a problem, not read.
inline constexpr qint64 MaxManifestBytes = qint64(16) << 20;

// The covers a manifest asks for, or what is wrong with it.
struct ManifestReading {
    QList<PlannedCover> covers;
    QString problem; // one line naming the entry and key, or the line and column
};

// Reads a manifest: a JSON array of objects, one per cover. "picture" names
// its picture (the built-in sample when absent), "output" its cover (it may
// hold {name} and {index}), "preset" a preset whose settings the entry's
// other keys override, wherever it stands among them; every other key is a
// cover option without its dashes, with a string or a number ("caption",
// "top", "width") or, for a flag ("no-credit"), true or false. Relative paths
// are taken from the manifest's folder: a picture's and a preset's at once,
// an output's once its fields are replaced (PlannedCover::outputFolder); "-"
// stays standard input or output, and is no preset. Each cover starts from
// `defaults`, the options of the command line.
//
// An unknown key, a value of the wrong type or that the option cannot take,
// a preset's problem and JSON that does not parse are problems, so that
// nothing is rendered. Throws Failure ("Cannot open file "%s". %s") when the
// file, or a preset it names, cannot be read.
ManifestReading readManifest(const QString& path, const PlannedCover& defaults);

// A manifest's relative name taken from `folder`: joined as text, ".." kept,
// since only the system knows where it leads after a link.
QString pathFromFolder(const QString& folder, const QString& path);

// The same reading of a manifest's bytes, as the file `path` would hold them;
// it throws only for a preset that cannot be read.
ManifestReading readManifestBytes(const QByteArray& bytes, const QString& path,
                                  const PlannedCover& defaults);

} // namespace quill
