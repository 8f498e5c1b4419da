/*
 * Orders the steps of a composition and keeps the cover and picture records in step with their
 * bitmaps. A picture is opened first, then readPicture binds and measures it, then applySize sizes
 * the cover and centres the picture by that measurement. Moves and the passes in recompose work on
 * the records these steps leave.
 */
#include "Composer.h"

#include "Arith.h"
#include "Failure.h"
#include "IntConvert.h"
#include "Messages.h"

namespace quill {

bool isCoverSizeInRange(int32_t width, int32_t height)
{
    return height >= 0 && (width >= 0 || height == 0);
}

Composer::Composer(const FieldSource& fields) : fields_(fields)
{
    // Empty bitmaps rather than none, so that a pass run before a picture is
    // opened clips everything away instead of reaching through a null bitmap.
    cover.bitmap = std::make_unique<Surface>();
    picture.bitmap = std::make_unique<Surface>();
}

void Composer::openPicture(const std::function<Surface(TransparentPixels&)>& decode)
{
    // Decoded first: a file that fails leaves the images the user had.
    TransparentPixels marks;
    Surface decoded = decode(marks);
    createBitmap(picture.bitmap, 800, 600);
    createBitmap(cover.bitmap, 800, 600);
    *picture.bitmap = std::move(decoded);
    transparentPixels_ = std::move(marks);
    // With no colour held, the next keying paints the new marks even if the transparent colour has
    // not changed.
    transparentPixelsColor_.reset();
}

void Composer::openPicture(const std::function<Surface()>& decode)
{
    openPicture([&](TransparentPixels&) { return decode(); });
}

void Composer::keyTransparentPixels()
{
    if (transparentPixels_.isEmpty() || transparentPixelsColor_ == settings.transparentColor)
        return;
    transparentPixels_.paint(*picture.bitmap, settings.transparentColor.asColorRef());
    transparentPixelsColor_ = settings.transparentColor;
}

void Composer::openPicture(Surface decoded)
{
    // The callback moves the surface out, so it can be run only once.
    openPicture([&](TransparentPixels&) { return std::move(decoded); });
}

void Composer::movePicture(int32_t dx, int32_t dy)
{
    placePictureAt(wrapAdd(picture.left, dx), wrapAdd(picture.top, dy));
}

void Composer::placePictureAt(int32_t left, int32_t top)
{
    picture.left = left;
    picture.top = top;
    picture.right = wrapAdd(picture.left, picture.width);
    picture.bottom = wrapAdd(picture.top, picture.height);
}

void Composer::composeCover(Surface picture, const QString& offsetX, const QString& offsetY,
                            bool credit)
{
    // The parameter hides the member of the same name here; the calls below work on the member.
    openPicture(std::move(picture));
    readPicture();
    applySize();
    // Converted after the cover is sized: an offset that is no integer leaves the picture opened
    // and centred, with nothing painted.
    const int32_t dx = parseInteger(offsetX);
    const int32_t dy = parseInteger(offsetY);
    movePicture(dx, dy);
    recompose();
    if (credit)
        drawCredit();
}

void Composer::recompose()
{
    // The background goes first because it covers whole rows and sets the gradient that the later
    // passes read.
    paintBackground();
    paintShadow();
    paintPictureWithReflection();
}

void Composer::readPicture()
{
    picture.text = fields_.fieldText(Field::Caption);
    // Opening replaced the bitmap, so the rows must be bound again before a pass uses them.
    bindRows(picture.rows, *picture.bitmap);
    picture.width = picture.bitmap->width();
    picture.height = picture.bitmap->height();
}

void Composer::applySize(const std::function<void(int32_t, int32_t)>& fitPreview)
{
    // Stored before the range check: a refused size stays in the settings while the cover keeps
    // its old one.
    settings.coverWidth = fieldInteger(fields_, Field::CoverWidth);
    settings.coverHeight = fieldInteger(fields_, Field::CoverHeight);
    const int32_t width = settings.coverWidth;
    const int32_t height = settings.coverHeight;
    if (!isCoverSizeInRange(width, height))
        throw Failure(msg::rangeCheckError());

    // A negative width can only come with a height of 0 here; such a bitmap
    // has no pixels either way, so the cover is made empty.
    cover.bitmap->resize(width < 0 ? 0 : width, height);
    bindRows(cover.rows, *cover.bitmap);

    cover.left = 0;
    cover.top = 0;
    cover.width = width;
    cover.height = height;
    cover.right = wrapAdd(cover.left, cover.width);
    cover.bottom = wrapAdd(cover.top, cover.height);

    if (fitPreview)
        fitPreview(cover.width, cover.height);

    // Centring discards any earlier move, so offsets are applied after this.
    const QPoint centred = centredPicturePlace();
    placePictureAt(centred.x(), centred.y());
}

QPoint Composer::centredPicturePlace() const
{
    // A picture 301 wide on an 800 cover starts at 499 div 2 = 249; one 1001 wide starts at -100,
    // reaching past both sides.
    return QPoint(truncDiv(wrapSub(cover.width, picture.width), 2),
                  truncDiv(wrapSub(cover.height, picture.height), 2));
}

QPoint Composer::pictureOffset() const
{
    const QPoint centred = centredPicturePlace();
    return QPoint(wrapSub(picture.left, centred.x()), wrapSub(picture.top, centred.y()));
}

} // namespace quill
