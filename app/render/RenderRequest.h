#pragma once

#include "CoverFile.h"
#include "Fields.h"

#include <QSize>
#include <QString>
#include <optional>

namespace quill {

// The name that stands for standard input as the picture and for standard
// output as the cover.
inline const QString StandardStreamName = QStringLiteral("-");

// One headless composition: the picture (the built-in sample when empty),
// the field texts, the drag offset and what to write. Every number is kept
// as its text and converted, as the wizard converts its fields, when the
// composition needs it.
struct RenderRequest {
    std::optional<QString> picturePath; // StandardStreamName: standard input
    FieldValues fields;
    QString offsetX = QStringLiteral("0");
    QString offsetY = QStringLiteral("0");
    bool credit = true;
    // Pictures larger than this are scaled down to fit it before composition.
    std::optional<QSize> fitPicture;
    QString output = QStringLiteral("cover.bmp"); // StandardStreamName: standard output
    CoverFormat format = CoverFormat::Bmp;
    std::optional<int> quality;         // --quality: for a JPEG or a lossy WebP
    bool transparentBackground = false; // --background transparent: PNG or WebP only

    // Only a caption is set in a font when the cover is made: the credit
    // line's glyphs are built in. Without fonts, no GUI application is needed.
    bool needsFonts() const { return !fields.fieldText(Field::Caption).isEmpty(); }
};

} // namespace quill
