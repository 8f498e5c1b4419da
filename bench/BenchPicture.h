#pragma once

#include "Surface.h"

namespace quill {

// A picture with a smooth pattern and keyed-out parts, like a product shot
// cut out against the default transparent colour (255, 0, 255).
Surface benchPicture(int32_t width, int32_t height);

} // namespace quill
