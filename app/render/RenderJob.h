#pragma once

#include "RenderRequest.h"
#include "ReplacementBatch.h"
#include "SafeFileWrite.h"
#include "Surface.h"
#include "TransparentBackground.h"

#include <functional>

namespace quill {

// The built-in sample picture, decoded from the program's resources.
Surface loadSamplePicture();

// Blocks until Qt's image readers may be used: a single render opens its
// picture while the application object is still being made.
using WaitForQtReaders = std::function<void()>;

// The picture a request names, opened as the wizard opens it (a relative
// name taken from the current folder, as the wizard's dialogs give full
// paths), read from standard input, or the sample. A file that is neither a
// JPEG nor a bitmap file is read by Qt's readers when they know its format
// (openAnyPictureBytes), with the request's transparent colour behind its
// transparent pixels; only then does it wait for `waitForQt`. A file or
// input of 0 bytes fails ("Picture file is empty").
Surface openRequestedPicture(const RenderRequest& request, const WaitForQtReaders& waitForQt = {});

// Runs what the wizard runs for one full composition on the opened picture,
// first scaled down to the request's fitPicture box when it is larger:
// readPicture, applySize (without a preview), the offset as a drag would
// move the picture, the background, shadow and caption/picture/reflection
// passes, and the credit line unless left out. Throws Failure.
Surface composeCover(const RenderRequest& request, Surface picture);

// The same cover with its background taken out (composeWithTransparentBackground):
// RGBA rows, the background's pixels clear, the shadow's and the reflection's fade alpha.
TransparentCover composeTransparentCover(const RenderRequest& request, const Surface& picture);

// Writes the cover in the request's format through the wizard's writer, or
// to standard output. A cover of width or height 0 is no PNG: that fails
// before anything is written.
SaveNotes writeRenderedCover(const RenderRequest& request, const Surface& cover);

// Composes the cover on the opened picture, opaque or with its background
// taken out as the request asks, and writes it. A setting that can make no
// cover (settingProblem) fails first, with its own message. Returns what the
// save has to tell besides (SaveNotes).
SaveNotes composeAndWriteCover(const RenderRequest& request, Surface picture);

// Opens the picture, composes the cover and writes it as composeAndWriteCover
// does, but a file that it replaces is handed to `batch` to be made durable
// with others' and named later (writeFileSafely), which tells `outcome` how
// it ended. A cover written at once tells `outcome` so before this returns,
// a file's in the window in which it took its name. Throws Failure for any
// failure before that, and `outcome` is never told. Returns the save's notes.
SaveNotes renderCover(const RenderRequest& request, ReplacementBatch& batch,
                      ReplacementBatch::Outcome outcome);

} // namespace quill
