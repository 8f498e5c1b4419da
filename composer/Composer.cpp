#include "Composer.h"

#include "Arith.h"
#include "Failure.h"
#include "FieldReading.h"
#include "Messages.h"

namespace quill {

Composer::Composer(const FieldSource& fields) : fields_(fields)
{
    // Empty bitmaps rather than none, so that a pass run before a picture is
    // opened clips everything away instead of reaching through a null bitmap.
    Cover.Bitmap = std::make_unique<Surface>();
    Picture.Bitmap = std::make_unique<Surface>();
}

void Composer::openPicture(const std::function<Surface()>& decode)
{
    CreateImg(Picture.Bitmap, 800, 600);
    CreateImg(Cover.Bitmap, 800, 600);
    *Picture.Bitmap = decode();
}

void Composer::openPicture(Surface decoded)
{
    openPicture([&] { return std::move(decoded); });
}

void Composer::movePicture(int32_t dx, int32_t dy)
{
    placePictureAt(wrapAdd(Picture.Left, dx), wrapAdd(Picture.Top, dy));
}

void Composer::placePictureAt(int32_t left, int32_t top)
{
    Picture.Left = left;
    Picture.Top = top;
    Picture.Right = wrapAdd(Picture.Left, Picture.Width);
    Picture.Bottom = wrapAdd(Picture.Top, Picture.Height);
}

void Composer::recompose()
{
    BackgroundPass();
    ShadowPass();
    MirrorPass();
}

void Composer::ReadPicture()
{
    Picture.Text = fields_.fieldText(Field::InnerText);
    BindRows(Picture.Rows, *Picture.Bitmap);
    Picture.Width = Picture.Bitmap->width();
    Picture.Height = Picture.Bitmap->height();
}

void Composer::ApplySize(const std::function<void(int32_t, int32_t)>& fitPreview)
{
    Settings.CoverWidth = fieldInteger(fields_, Field::txtWide);
    Settings.CoverHeight = fieldInteger(fields_, Field::txtHigh);
    const int32_t width = Settings.CoverWidth;
    const int32_t height = Settings.CoverHeight;
    if (height < 0 || (width < 0 && height > 0))
        throw Failure(msg::rangeCheckError());

    // A negative width can only come with a height of 0 here; such a bitmap
    // has no pixels either way, so the cover is made empty.
    Cover.Bitmap->resize(width < 0 ? 0 : width, height);
    BindRows(Cover.Rows, *Cover.Bitmap);

    Cover.Left = 0;
    Cover.Top = 0;
    Cover.Width = width;
    Cover.Height = height;
    Cover.Right = wrapAdd(Cover.Left, Cover.Width);
    Cover.Bottom = wrapAdd(Cover.Top, Cover.Height);

    if (fitPreview)
        fitPreview(Cover.Width, Cover.Height);

    placePictureAt(truncDiv(wrapSub(Cover.Width, Picture.Width), 2),
                   truncDiv(wrapSub(Cover.Height, Picture.Height), 2));
}

} // namespace quill
