#pragma once

#include "Fields.h"

#include <QByteArray>
#include <QString>

namespace quill {

// A preset keeps a look in a file that the window and the renderer both read
// and write: a JSON object whose first key is the version of its form, then
// every setting of settingKeys() under its name, in the table's order, then
// the picture's place:
//
//   {
//       "quillbox-preset": 1,
//       "width": 800,
//       "caption": "Мастер обложек",
//       "top": "0,64,0",
//       ...
//       "offset": "0,0"
//   }
//
// A number is a JSON number (a string is read too, converted as a field's
// text), a text a string, a colour an "R,G,B" string ("auto" for a colour
// left to the composer). "offset" is "DX,DY": where the picture is relative
// to the cover's centre, as the renderer's --offset moves it, so that a look
// saved after a drag makes the same cover. How a cover is written (its
// picture, output, format, quality, background, credit) is no part of a look:
// a preset that names such a key is refused.
//
// Versions: a file of version N is read by every program that writes N or a
// later version; a later version than the program's own is refused. A setting
// the file does not name keeps the value it is read over, so a file written
// before a setting existed keeps that setting as it stands; a later version
// that changes what a key means converts the earlier meaning when it reads an
// earlier file.
inline constexpr int PresetVersion = 1;
inline constexpr char PresetVersionKey[] = "quillbox-preset";
inline constexpr char PresetOffsetKey[] = "offset";

// A look: the texts of every setting's fields and the picture's offset from
// the cover's centre, texts converted as fields are.
struct PresetLook {
    FieldValues fields;
    QString offsetX = QStringLiteral("0");
    QString offsetY = QStringLiteral("0");
};

// The look that `fields` (the window's edits, say) and the offset hold.
PresetLook presetLookOf(const FieldSource& fields, int32_t offsetX, int32_t offsetY);

struct PresetReading {
    PresetLook look; // the look read, or the base unchanged when there is a problem
    QString problem; // one line naming the key: key "top": takes R,G,B
};

// Reads a preset's bytes over `base`, all or nothing: every key it names
// replaces that setting's fields (or the offset), and the rest stay as in
// `base`. Refused, with `base` left whole: data that is not a JSON object, a
// missing version or one this program does not read, an unknown key, a value
// of the wrong type or form, a number that does not convert as the
// composition converts it (checkSettingFields) and a cover size that makes no
// cover (a negative width, a height below 1).
PresetReading readPreset(const QByteArray& bytes, const PresetLook& base);

// The bytes of a preset that holds `look`: every setting in the table's
// order, numbers as the integers their texts convert to, so that reading it
// back gives the same cover. Throws what reading would refuse: the
// FieldFailure of a field that does not convert or of a size that makes no
// cover, a Failure for an offset that does not convert.
QByteArray presetBytes(const PresetLook& look);

} // namespace quill
