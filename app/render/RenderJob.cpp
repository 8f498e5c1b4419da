#include "RenderJob.h"

#include "Arith.h"
#include "BmpReader.h"
#include "Composer.h"
#include "CoverBmpWriter.h"
#include "CoverPngWriter.h"
#include "Failure.h"
#include "ImageRecord.h"
#include "PictureOpener.h"

#include <QBuffer>
#include <QFile>

namespace quill {

Surface loadSamplePicture()
{
    QFile sample(QStringLiteral(":/quillbox/sample.bmp"));
    if (!sample.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("The built-in sample picture is missing"));
    return decodeBmp(sample.readAll());
}

Surface openRequestedPicture(const RenderRequest& request)
{
    return request.picturePath ? openPictureFile(*request.picturePath) : loadSamplePicture();
}

Surface composeCover(const RenderRequest& request, Surface opened)
{
    Composer composer(request.fields);
    tImg& picture = composer.Picture;
    tImg& cover = composer.Cover;

    CreateImg(picture.Bitmap, 800, 600);
    CreateImg(cover.Bitmap, 800, 600);
    *picture.Bitmap = std::move(opened);

    composer.ReadPicture();
    composer.ApplySize();

    picture.Left = wrapAdd(picture.Left, request.offsetX);
    picture.Top = wrapAdd(picture.Top, request.offsetY);
    picture.Bottom = wrapAdd(picture.Top, picture.Height);
    picture.Right = wrapAdd(picture.Left, picture.Width);

    composer.BackgroundPass();
    composer.ShadowPass();
    composer.MirrorPass();
    if (request.credit)
        composer.DrawCredit();
    return std::move(*cover.Bitmap);
}

void renderCover(const RenderRequest& request)
{
    const Surface cover = composeCover(request, openRequestedPicture(request));
    if (request.format == CoverFormat::Png)
        writeCoverPng(request.output, cover);
    else
        writeCoverFile(request.output, cover);
}

} // namespace quill
