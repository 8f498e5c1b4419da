#pragma once

#include "Preset.h"
#include "RenderOptions.h"
#include "SafeFileWrite.h"

#include <QString>

namespace quill {

// The look a request holds: its settings and its offset.
PresetLook lookOfRequest(const RenderRequest& request);

// Puts the command line's --preset under its options, whichever came first:
// every setting that no option gave, and the offset unless --offset was
// given, takes the preset's value when the preset names it. Returns the
// preset's problem ("look.json: key "top": takes R,G,B"), empty when there
// is none or no preset. Throws Failure when the preset cannot be read.
QString takeCommandPreset(RenderRequest& request, const ParsedCommand& command);

// Writes the preset of `look` to `path` as a cover is written: "-" to
// standard output, anything else by writePresetFile. Returns the save's notes.
SaveNotes writeCommandPreset(const QString& path, const PresetLook& look);

} // namespace quill
