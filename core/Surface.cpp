/*
 * Keeps a drawing surface as a 24-bit BGR image that starts out white, and draws lines, text and
 * scaled copies with it. Sizes are checked before memory is asked for, and a surface without
 * pixels holds a null image, which the drawing and copying code tests for or steps around. Text is
 * measured against one shared device rather than the surface's own image, so measuring works
 * without pixels too and agrees with what is drawn.
 */
#include "Surface.h"

#include "Failure.h"
#include "ImageMemory.h"
#include "Messages.h"
#include "RowPainting.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace quill {

const QPaintDevice& measuringDevice()
{
    static const QImage device(1, 1, QImage::Format_BGR888);
    return device;
}

namespace {

QImage whiteImage(int32_t width, int32_t height)
{
    QImage image = newBitmapImage(width, height);
    // White is every byte 255; the padding too, which nothing reads. Qt's
    // own fill goes through a painter for this format, many times slower.
    if (!image.isNull())
        std::memset(image.bits(), 0xFF, size_t(image.sizeInBytes()));
    return image;
}

} // namespace

qint64 bitmapStorageBytes(qint64 width, qint64 height)
{
    if (width < 0 || height < 0)
        return -1;
    if (height == 0)
        return 0;
    // A row of 2^31 - 1 pixels takes over 2^32 bytes, so even sizes that fit
    // in 32 bits can take more than 2^63: such counts stop at the largest.
    constexpr qint64 Largest = std::numeric_limits<qint64>::max();
    // Keeps width * 3 + 3 and the table entry added below from overflowing.
    if (width > (Largest - 3 - RowTableEntryBytes) / 3)
        return Largest;
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, stored as 16, plus the
    // row's table entry.
    const qint64 rowBytes = (width * 3 + 3) / 4 * 4 + RowTableEntryBytes;
    // Dividing tests the product without forming it; height is not 0 here.
    if (rowBytes > Largest / height)
        return Largest;
    return rowBytes * height;
}

void checkBitmapSize(qint64 width, qint64 height)
{
    // Negative sizes must be caught first: their storage count is -1, which would pass the limit
    // below.
    if (width < 0 || height < 0)
        throw Failure(msg::rangeCheckError());
    if (bitmapStorageBytes(width, height) > MaxBitmapBytes)
        throw Failure(msg::bitmapTooLarge(width, height));
}

QImage newBitmapImage(int32_t width, int32_t height)
{
    checkBitmapSize(width, height);
    // An empty size is valid and gives a null image, whereas a null image after the allocation
    // below means failure.
    if (width == 0 || height == 0)
        return QImage();
    QImage image = uninitialisedImage(width, height);
    if (image.isNull())
        throw Failure(msg::bitmapTooLarge(width, height));
    return image;
}

// The size is kept beside the image because a null image has none: a surface 0 by 5 still records
// its height of 5.
Surface::Surface(int32_t width, int32_t height)
    : image_(whiteImage(width, height)), width_(width), height_(height)
{}

Surface Surface::fromImage(const QImage& image)
{
    Surface surface;
    checkBitmapSize(image.width(), image.height());
    if (!image.isNull()) {
        surface.image_ = image.convertToFormat(QImage::Format_BGR888);
        surface.width_ = image.width();
        surface.height_ = image.height();
    }
    return surface;
}

uint8_t* Surface::rowAddress(int32_t y)
{
    // Rows without pixels share one placeholder, so that loops over no pixels
    // never meet a null address.
    static uint8_t noPixels[4];
    // With pixels present, y is not checked, so the caller must keep it within the height.
    return image_.isNull() ? noPixels : image_.scanLine(y);
}

const uint8_t* Surface::rowAddress(int32_t y) const
{
    static const uint8_t noPixels[4] = {};
    return image_.isNull() ? noPixels : image_.constScanLine(y);
}

void Surface::resize(int32_t width, int32_t height)
{
    if (width == this->width() && height == this->height())
        return;
    // Made before anything changes, so a size that throws leaves the surface as it was. What the
    // old picture does not cover stays white.
    QImage next = whiteImage(width, height);
    const int32_t commonW = std::min(width, this->width());
    // With no common width one of the images may be null, so no row may be copied.
    const int32_t commonH = commonW > 0 ? std::min(height, this->height()) : 0;
    for (int32_t y = 0; y < commonH; ++y)
        std::memcpy(next.scanLine(y), image_.constScanLine(y), size_t(commonW) * 3);
    image_ = std::move(next);
    width_ = width;
    height_ = height;
}

void Surface::line(int32_t x0, int32_t y, int32_t x1)
{
    if (y >= 0 && y < height())
        drawLineOnRow(rowAddress(y), width(), x0, x1, pen_);
}

QFont Surface::font() const
{
    QFont styled(fontName_);
    styled.setBold(fontBold_);
    styled.setStyleStrategy(QFont::StyleStrategy(
        QFont::PreferAntialias | QFont::NoSubpixelAntialias | QFont::NoFontMerging));
    styled.setHintingPreference(QFont::PreferNoHinting);
    // The sign chooses the meaning: positive is a size in points, negative a cell height, and 0
    // counts as 8 points, which gives 10.67, rounded to 11 pixels.
    int32_t points = fontSize_ == 0 ? 8 : fontSize_;
    const int32_t pixels =
        static_cast<int32_t>(std::lround(std::abs(double(points)) * 96.0 / 72.0));
    if (points > 0) {
        styled.setPixelSize(std::max(1, pixels));
    } else {
        // A cell height: scale the em so that ascent + descent comes to `pixels`.
        QFont probe = styled;
        probe.setPixelSize(100);
        const int cell = QFontMetrics(probe, &measuringDevice()).height();
        // If the probe's cell is 117 high at 100 pixels, a wanted height of 16 gives 13.68,
        // rounded to 14.
        styled.setPixelSize(std::max(1, int(std::lround(pixels * 100.0 / std::max(1, cell)))));
    }
    return styled;
}

int32_t Surface::textWidth(const QString& text) const
{
    return QFontMetrics(font(), &measuringDevice()).horizontalAdvance(text);
}

int32_t Surface::textHeight(const QString&) const
{
    return QFontMetrics(font(), &measuringDevice()).height();
}

void Surface::textOut(int32_t x, int32_t y, const QString& text)
{
    if (image_.isNull() || text.isEmpty())
        return;
    const QFont textFont = font();
    const QFontMetrics metrics(textFont, &measuringDevice());
    // A cell wholly outside the bitmap draws nothing; skipping it also keeps
    // the painter's coordinates small whatever position a caption was dragged to.
    const int64_t cellWidth = metrics.horizontalAdvance(text) + metrics.maxWidth();
    // The sums are made in 64 bits because x and y may lie near the ends of the 32-bit range.
    if (int64_t(x) >= width() || int64_t(y) >= height() || int64_t(x) + cellWidth < 0 ||
        int64_t(y) + metrics.height() < 0)
        return;
    QPainter painter(&image_);
    painter.setFont(textFont);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    if (!brushClear_) {
        painter.fillRect(x, y, metrics.horizontalAdvance(text), metrics.height(), Qt::white);
    }
    painter.setPen(QColor(redOf(fontColor_), greenOf(fontColor_), blueOf(fontColor_)));
    // y is the top of the text cell while drawText wants the baseline, hence the ascent.
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

// Stretches the source over the whole view by picking the nearest lower pixel, without blending or
// keeping proportions. The view keeps its size but may change format.
void scaledCopy(QImage& view, const Surface& source)
{
    if (view.isNull())
        return;
    if (view.format() != QImage::Format_BGR888)
        view = view.convertToFormat(QImage::Format_BGR888);
    const int w = view.width(), h = view.height();
    const int sw = source.width(), sh = source.height();
    if (sw == 0 || sh == 0) {
        view.fill(Qt::black);
        return;
    }
    std::vector<int> columns(static_cast<size_t>(w));
    // Byte offsets worked out once for all rows: from 8 columns to 4, x = 3 reads column 6, at
    // byte 18. As x is below w, the column stays below sw.
    for (int x = 0; x < w; ++x)
        columns[size_t(x)] = int(int64_t(x) * sw / w) * 3;
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = source.rowAddress(int32_t(int64_t(y) * sh / h));
        uint8_t* d = view.scanLine(y);
        for (int x = 0; x < w; ++x, d += 3) {
            const uint8_t* p = s + columns[size_t(x)];
            d[0] = p[0];
            d[1] = p[1];
            d[2] = p[2];
        }
    }
}

} // namespace quill
