#pragma once

#include "Fields.h"
#include "Gradient.h"
#include "GradientRows.h"
#include "ImageRecord.h"
#include "Settings.h"
#include "TransparentPixels.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace quill {

// Whether applySize takes a cover of this size: not with a negative
// height, nor a negative width with a positive height.
bool isCoverSizeInRange(int32_t width, int32_t height);

// The cover composer: the two images, the settings, the cover's gradient and
// the passes that paint the cover. One instance holds the state of one run.
//
// Every pass first reads its own fields from the FieldSource, storing each
// setting as soon as its text converts, so a field that fails leaves exactly
// the settings read before it changed and nothing painted. Failures are
// quill::Failure with the user-facing message; whatever a pass did before
// the failure stays done.
//
// The passes rely on the records' invariants (ImageRecord): width and height
// equal the bitmap's size, rows is bound to the current bitmap, right = left +
// width and bottom = top + height. Opening a picture re-creates both bitmaps and
// replaces picture.bitmap; readPicture and applySize restore the invariants
// before any pass runs.
//
// The opened picture is never drawn on: each composition with a caption
// draws it on a fresh working copy of the picture, which the keyed copy and
// the reflection then read, so a changed caption leaves no trace of the old one.
// Only the pixels that the picture's own alpha made transparent change: they
// take the transparent colour of each composition.
class Composer {
public:
    explicit Composer(const FieldSource& fields);
    Composer(const Composer&) = delete;
    Composer& operator=(const Composer&) = delete;

    ImageRecord cover;
    ImageRecord picture;
    CoverSettings settings;

    // The process-wide gradient: the window sets it for its backdrop, the
    // background pass for the cover, and the later passes read it.
    Gradient& gradient() { return gradient_; }

    // Opening a picture: `decode` runs first, and only when it returns do both
    // images get new white 800 × 600 bitmaps and the picture's bitmap take the
    // decoded pixels; a picture that fails to decode leaves both images as
    // they were. The rows, placement and caption are left for readPicture and
    // applySize. `decode` may mark the pixels that its alpha made transparent:
    // those follow the transparent colour from then on.
    void openPicture(const std::function<Surface(TransparentPixels& marks)>& decode);
    void openPicture(const std::function<Surface()>& decode);
    void openPicture(Surface decoded);

    // Moves the picture by (dx, dy), wrapping in 32 bits, with right and
    // bottom kept in step; placePictureAt puts its top left corner at (left, top).
    void movePicture(int32_t dx, int32_t dy);
    void placePictureAt(int32_t left, int32_t top);
    // Where the picture is from the place applySize centres it on: the
    // offsets that composeCover moves it by to put it here (a preset's).
    QPoint pictureOffset() const;

    // One whole composition, as a drag, a page step and the renderer run it:
    // the background, the shadow, then the caption, the picture and its reflection.
    void recompose();

    // A whole cover from a decoded picture, as the renderer makes it: the
    // picture opened and measured, the cover sized, the picture moved from
    // the centre by the offsets (texts, converted as fields are), every
    // pass, then the credit line when `credit` is set.
    void composeCover(Surface picture, const QString& offsetX, const QString& offsetY, bool credit);

    // Takes the caption from Field::Caption, binds the picture's rows and measures it.
    void readPicture();

    // Reads the cover width and height fields, checks them ("Range check error" for a
    // negative height, or a negative width with a positive height), resizes
    // and rebinds the cover, sets the cover record, calls fitPreview with the
    // cover's size (the window refits its preview there) and centres the
    // picture on the cover. A negative width with a height of 0 makes an empty cover.
    void
    applySize(const std::function<void(int32_t coverWidth, int32_t coverHeight)>& fitPreview = {});

    // Reads the colour fields, sets the gradient for the cover's height and
    // paints every row of the cover in its lifted gradient colour.
    void paintBackground();

    // The colour the background pass paints `row` in, with the gradient as it stands.
    ColorRef backgroundColorOfRow(int32_t row);

    // The caption's colour with the gradient as it stands: fixedCaptionColor
    // when set, else the opposite of the background at the cover's middle
    // row (captionColor).
    ColorRef captionColorNow();
    // Set for a composition over a stand-in background, so that its caption
    // keeps the colour of the cover it stands in for.
    std::optional<ColorRef> fixedCaptionColor;

    // Reads the shadow fields and paints the floor shadow (drawShadow(picture)).
    void paintShadow();

    // Reads the reflection fields, then draws the caption on a working copy of
    // the picture and on the cover, copies that copy onto the cover with the
    // transparent colour keyed out and paints the reflection below it.
    void paintPictureWithReflection();

    // The credit line in the cover's lower right corner: white copies at the
    // four diagonal offsets, then black, in "Tahoma" at the first size from 12
    // points down that is narrower than cover.width - 5. The style is whatever
    // the cover's surface holds (bold after any paintPictureWithReflection).
    // Drawn again on a cover that still holds it as drawn, it changes no pixel.
    void drawCredit();

    // The passes' inner operations.

    // The floor shadow of img (its left, right and bottom) on the cover.
    void drawShadow(const ImageRecord& img);
    // The caption on img's own surface at the bottom of img, centred, and on
    // the cover's surface at the same place relative to img.
    void drawCaption(const QString& text, ImageRecord& img);
    // Colour-keyed copy of the whole of `source` onto the cover at (x, y).
    void drawPicture(const ImageRecord& source, int32_t x, int32_t y);
    // The reflection of img below its last row, fading into the background;
    // "Division by zero" for a reflection length of 0 at the first pixel that would blend.
    void drawReflection(const ImageRecord& img);

private:
    // The picture's top left corner when it is centred on the cover.
    QPoint centredPicturePlace() const;
    // The record the caption is drawn on in this composition: a fresh copy of
    // the picture's pixels when there is a caption, the picture itself when
    // there is none (drawing nothing leaves the pixels as they are).
    ImageRecord& freshCaptionCanvas();
    // Paints the picture's transparent pixels in the current transparent
    // colour, unless they hold it already.
    void keyTransparentPixels();

    const FieldSource& fields_;
    Gradient gradient_;
    GradientRows rowColors_{gradient_};
    ImageRecord working_;
    TransparentPixels transparentPixels_;
    // The colour the transparent pixels hold; none yet right after opening.
    std::optional<ColorValue> transparentPixelsColor_;
    // The rows the last credit line was drawn on, as it left them.
    struct CreditRows {
        int32_t top = 0;
        int32_t width = -1;
        int32_t height = -1;
        QByteArray rows;
    };
    CreditRows lastCredit_;
};

} // namespace quill
