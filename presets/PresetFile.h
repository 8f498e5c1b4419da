#pragma once

#include "Preset.h"
#include "SafeFileWrite.h"

#include <QString>

namespace quill {

// A preset holds a look, a few hundred bytes: a larger file is a problem,
// not read.
inline constexpr qint64 MaxPresetBytes = qint64(1) << 20;

// Reads the preset file at `path` over `base` (readPreset), as a manifest is
// read: only a regular file, within MaxPresetBytes. A problem names the file
// first: "look.json: key "top": takes R,G,B". Throws Failure "Cannot open
// file "%s". %s" (the full path, the system's reason) when it cannot be read.
PresetReading readPresetFile(const QString& path, const PresetLook& base);

// Writes the preset of `look` (presetBytes) to `path` as every file is saved
// (writeFileSafely): a file it replaces keeps its earlier bytes until the new
// ones are whole. Throws presetBytes' failures before anything is written,
// then the save's own. Returns the save's notes.
SaveNotes writePresetFile(const QString& path, const PresetLook& look);

} // namespace quill
