#pragma once

#include "Fields.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace quill {

enum class CoverFormat { Bmp, Png };

// One headless composition: the picture (the built-in sample when empty),
// the field texts, the drag offset and what to write.
struct RenderRequest {
    std::optional<QString> picturePath;
    FieldValues fields;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    bool credit = true;
    QString output = QStringLiteral("cover.bmp");
    CoverFormat format = CoverFormat::Bmp;
};

} // namespace quill
