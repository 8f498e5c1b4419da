#include "RenderJob.h"

#include "Arith.h"
#include "BmpReader.h"
#include "Composer.h"
#include "CoverBmpWriter.h"
#include "CoverPngWriter.h"
#include "Failure.h"
#include "ImageRecord.h"
#include "IntConvert.h"
#include "PictureOpener.h"
#include "SafeFileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace quill {
namespace {

// Messages name files by their full path, as the wizard's dialogs give it.
QString fullPath(const QString& path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

} // namespace

Surface loadSamplePicture()
{
    QFile sample(QStringLiteral(":/quillbox/sample.bmp"));
    if (!sample.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("The built-in sample picture is missing"));
    return decodeBmp(sample.readAll());
}

Surface openRequestedPicture(const RenderRequest& request)
{
    if (!request.picturePath)
        return loadSamplePicture();
    if (*request.picturePath == StandardStreamName)
        return openPictureStream(STDIN_FILENO);
    return openPictureFile(fullPath(*request.picturePath));
}

Surface composeCover(const RenderRequest& request, Surface opened)
{
    Composer composer(request.fields);
    composer.openPicture(std::move(opened));
    composer.readPicture();
    composer.applySize();
    const int32_t offsetX = StrToInt(request.offsetX);
    const int32_t offsetY = StrToInt(request.offsetY);
    composer.movePicture(offsetX, offsetY);
    composer.recompose();
    if (request.credit)
        composer.drawCredit();
    return std::move(*composer.cover.bitmap);
}

void writeRenderedCover(const RenderRequest& request, const Surface& cover)
{
    FileBody body = [&](QIODevice& device) { return writeCoverBmp(device, cover); };
    if (request.format == CoverFormat::Png) {
        checkCoverFitsPng(cover);
        body = [&](QIODevice& device) { return writeCoverPng(device, cover); };
    }
    if (request.output == StandardStreamName)
        writeToDescriptor(STDOUT_FILENO, body);
    else
        writeFileSafely(fullPath(request.output), body);
}

void renderCover(const RenderRequest& request)
{
    writeRenderedCover(request, composeCover(request, openRequestedPicture(request)));
}

} // namespace quill
