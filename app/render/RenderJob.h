#pragma once

#include "RenderRequest.h"
#include "Surface.h"

namespace quill {

// The built-in sample picture, decoded from the program's resources.
Surface loadSamplePicture();

// The picture a request names, opened as the wizard opens it, or the sample.
Surface openRequestedPicture(const RenderRequest& request);

// Runs what the wizard runs for one full composition on the opened picture:
// ReadPicture, ApplySize (without a preview), the offset as a drag would
// move the picture, the background, shadow and caption/picture/reflection
// passes, and the credit line unless left out. Throws Failure.
Surface composeCover(const RenderRequest& request, Surface picture);

// Opens the picture, composes the cover and writes it the cover through the wizard's safe save.
void renderCover(const RenderRequest& request);

} // namespace quill
