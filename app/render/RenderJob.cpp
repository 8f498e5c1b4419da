#include "RenderJob.h"

#include "AreaScaling.h"
#include "Arith.h"
#include "BmpReader.h"
#include "Composer.h"
#include "CoverFile.h"
#include "Failure.h"
#include "FileName.h"
#include "ImageRecord.h"
#include "Messages.h"
#include "PictureBytes.h"
#include "QtFormatPicture.h"
#include "SafeFileWrite.h"
#include "SettingCheck.h"
#include "TransparentBackground.h"

#include <QResource>
#include <unistd.h>

namespace quill {

Surface loadSamplePicture()
{
    // A resource, not a QFile: a single render reads it on a thread of its
    // own while the application object is being made, where no QObject may be.
    const QResource sample(QStringLiteral(":/quillbox/sample.bmp"));
    if (!sample.isValid())
        throw Failure(msg::samplePictureMissing());
    return decodeBmp(sample.uncompressedData());
}

Surface openRequestedPicture(const RenderRequest& request, const WaitForQtReaders& waitForQt)
{
    if (!request.picturePath)
        return loadSamplePicture();
    const auto qtReady = [&] {
        if (waitForQt)
            waitForQt();
    };
    const PictureStartCheck mayStartAPicture = [&](const QByteArray& firstBytes) {
        if (mayStartJpegOrBitmap(firstBytes))
            return true;
        qtReady();
        return mayStartAnyPicture(firstBytes);
    };
    const QByteArray data =
        *request.picturePath == StandardStreamName
            ? readPictureStream(STDIN_FILENO, MaxPictureFileBytes, mayStartAPicture)
            : readPictureBytes(absoluteFilePath(*request.picturePath), mayStartAPicture);
    // The wizard opens such a file as an empty picture; a cover of nothing
    // is no result for the renderer.
    if (data.isEmpty())
        throw Failure(msg::pictureFileEmpty());
    if (!mayStartJpegOrBitmap(data))
        qtReady();
    return openAnyPictureBytes(data, [&] { return transparentColorIn(request.fields); });
}

namespace {

// The opened picture as the cover takes it: scaled down to the request's
// box when it is larger.
Surface fittedPicture(const RenderRequest& request, Surface opened)
{
    if (!request.fitPicture)
        return opened;
    return scaledDownToFit(std::move(opened), *request.fitPicture,
                           transparentColorIn(request.fields));
}

// One whole composition of the request on `composer`, the picture already fitted.
void composeInto(Composer& composer, const RenderRequest& request, Surface fitted)
{
    composer.composeCover(std::move(fitted), request.offsetX, request.offsetY, request.credit);
}

// Writes every rendered cover to its output; a file it replaces goes to
// `batch` when there is one (see renderCover).
SaveNotes writeContent(const RenderRequest& request, const FileContent& content,
                       ReplacementBatch* batch, ReplacementBatch::Outcome outcome)
{
    if (request.output == StandardStreamName) {
        writeToDescriptor(STDOUT_FILENO, content.write);
        if (outcome)
            outcome(std::nullopt);
        return {};
    }
    const QString path = absoluteFilePath(request.output);
    if (batch == nullptr)
        return writeFileSafely(path, content);
    return writeFileSafely(path, content, *batch, std::move(outcome));
}

} // namespace

Surface composeCover(const RenderRequest& request, Surface opened)
{
    Composer composer(request.fields);
    composeInto(composer, request, fittedPicture(request, std::move(opened)));
    return std::move(*composer.cover.bitmap);
}

TransparentCover composeTransparentCover(const RenderRequest& request, const Surface& opened)
{
    // Fitted once for every composition.
    const Surface fitted = fittedPicture(request, opened);
    return composeWithTransparentBackground(
        request.fields, [&](Composer& composer) { composeInto(composer, request, fitted); });
}

namespace {

// Composes the cover as the request asks for it, opaque or without its
// background, and writes it as writeContent does. The composed cover lives
// until its bytes are written: a bitmap's content reads it as it goes.
SaveNotes writeComposedCover(const RenderRequest& request, Surface opened, ReplacementBatch* batch,
                             ReplacementBatch::Outcome outcome)
{
    // A setting that can make no cover fails with the message a run of
    // several gives for it, not the one the composition would stop with.
    if (const std::optional<SettingProblem> problem = settingProblem(request))
        throw Failure(problem->message);
    if (request.transparentBackground) {
        TransparentCover cover = composeTransparentCover(request, opened);
        return writeContent(request,
                            transparentCoverContent(cover, request.format, request.quality), batch,
                            std::move(outcome));
    }
    const Surface cover = composeCover(request, std::move(opened));
    return writeContent(request, coverContent(cover, request.format, request.quality), batch,
                        std::move(outcome));
}

} // namespace

SaveNotes writeRenderedCover(const RenderRequest& request, const Surface& cover)
{
    return writeContent(request, coverContent(cover, request.format, request.quality), nullptr, {});
}

SaveNotes composeAndWriteCover(const RenderRequest& request, Surface opened)
{
    return writeComposedCover(request, std::move(opened), nullptr, {});
}

SaveNotes renderCover(const RenderRequest& request, ReplacementBatch& batch,
                      ReplacementBatch::Outcome outcome)
{
    return writeComposedCover(request, openRequestedPicture(request), &batch, std::move(outcome));
}

} // namespace quill
