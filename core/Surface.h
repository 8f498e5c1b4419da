#pragma once

#include "Color.h"

#include <QFont>
#include <QImage>
#include <QString>
#include <cstdint>

namespace quill {

// Largest storage we allocate for one bitmap: its rows, padded to 4 bytes,
// and its row table. The fuzz build sets a far smaller one, so that its
// inputs claiming the largest pictures cost milliseconds there instead of
// seconds.
#ifndef QUILLBOX_MAX_BITMAP_BYTES
#define QUILLBOX_MAX_BITMAP_BYTES (qint64(1) << 30)
#endif
inline constexpr qint64 MaxBitmapBytes = QUILLBOX_MAX_BITMAP_BYTES;

// One entry of a bitmap's row table: the address of a row.
inline constexpr qint64 RowTableEntryBytes = qint64(sizeof(uint8_t*));

// Bytes of storage for a 24-bit bitmap: its rows, padded to 4 bytes, and one
// row-table entry per row, so that even a bitmap 0 pixels wide pays for its
// rows. -1 when a dimension is negative, the largest qint64 when the count
// does not fit.
qint64 bitmapStorageBytes(qint64 width, qint64 height);

// Throws "Bitmap of W × H pixels is too large" when the storage would pass the limit.
void checkBitmapSize(qint64 width, qint64 height);

// The one allocation of a 24-bit image (Format_BGR888) of width × height,
// whose caller writes every pixel: checked against the limit
// (checkBitmapSize), in the memory uninitialisedImage gives (large images
// advised for huge pages), and "Bitmap of W × H pixels is too large" when
// that memory cannot be had. A null image for a width or height of 0.
QImage newBitmapImage(int32_t width, int32_t height);

// The one device text is measured and laid out against, so that the result
// does not depend on the screen the program runs on.
const QPaintDevice& measuringDevice();

// A 24-bit drawing surface: rows of blue, green, red bytes over a QImage in
// Format_BGR888. The pen colour, brush style and font persist until changed.
// Drawing outside the bitmap is clipped, never an error. Lines and copies
// write the rows directly (RowPainting); QPainter is used only for text.
class Surface {
public:
    Surface() = default;
    // A new bitmap, every byte 255 (white).
    Surface(int32_t width, int32_t height);
    // Takes the pixels of any image, converted to 24 bits.
    static Surface fromImage(const QImage& image);

    // The new size; pixels of the area common to both sizes keep their values,
    // the rest are white. Negative sizes throw "Range check error".
    void resize(int32_t width, int32_t height);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    // Row 0 is the top row. Valid until the surface is resized or replaced.
    // A surface 0 pixels wide still has its rows; they hold no pixels.
    uint8_t* rowAddress(int32_t y);
    const uint8_t* rowAddress(int32_t y) const;
    // Null when the surface has no pixels (a width or height of 0).
    const QImage& image() const { return image_; }

    void setPenColor(ColorRef color) { pen_ = color; }
    // A one-pixel horizontal line from x0 towards x1, x1 itself excluded; runs
    // right to left when x1 < x0.
    void line(int32_t x0, int32_t y, int32_t x1);

    void setBrushClear(bool clear) { brushClear_ = clear; }
    bool brushClear() const { return brushClear_; }

    void setFontName(const QString& name) { fontName_ = name; }
    // n > 0: em height round(n * 96 / 72) pixels; 0: default; -n: cell height.
    void setFontSize(int32_t points) { fontSize_ = points; }
    void setFontBold(bool bold) { fontBold_ = bold; }
    void setFontColor(ColorRef color) { fontColor_ = color; }
    ColorRef fontColor() const { return fontColor_; }
    bool fontBold() const { return fontBold_; }
    int32_t fontSize() const { return fontSize_; }
    const QString& fontName() const { return fontName_; }
    QFont font() const;

    // The size of the text's cell in the current font.
    int32_t textWidth(const QString& text) const;
    int32_t textHeight(const QString& text) const;
    // (x, y) is the top-left corner of the text's cell.
    void textOut(int32_t x, int32_t y, const QString& text);

private:
    QImage image_;
    // Kept apart from the image, which cannot be 0 pixels wide and still have rows.
    int32_t width_ = 0;
    int32_t height_ = 0;
    ColorRef pen_ = 0;
    bool brushClear_ = false;
    QString fontName_ = QStringLiteral("Tahoma");
    int32_t fontSize_ = 8;
    bool fontBold_ = false;
    ColorRef fontColor_ = 0;
};

// The whole source scaled into all of `view` (nearest sample, no smoothing).
void scaledCopy(QImage& view, const Surface& source);

} // namespace quill
