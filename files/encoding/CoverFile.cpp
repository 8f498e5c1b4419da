/*
 * Picks a cover's format from a file name or a word, and turns the cover into a file's content in
 * that format. One table holds the titles, words, extensions and side limits that the lookups and
 * the size check read. Content is made only once the size check has passed: PNG, JPEG and WebP are
 * encoded in memory straight away, while a BMP is produced as its content is written.
 */
#include "CoverFile.h"

#include "CoverBmpWriter.h"
#include "CoverJpegWriter.h"
#include "CoverPngWriter.h"
#include "CoverWebpWriter.h"
#include "Failure.h"
#include "Messages.h"

#include <QFileInfo>
#include <limits>

namespace quill {
namespace {

struct FormatTraits {
    CoverFormat format;
    const char* title;
    const char* word;
    // An unused slot is null, and the extension lookup skips it.
    const char* extensions[2];
    // The sides a file of the format can hold (a BMP of no pixels is a file too).
    int32_t minSide;
    int32_t maxSide;
};

constexpr FormatTraits formatTable[] = {
    {CoverFormat::Bmp, "BMP", "bmp", {".bmp", nullptr}, 0, std::numeric_limits<int32_t>::max()},
    {CoverFormat::Png, "PNG", "png", {".png", nullptr}, 1, std::numeric_limits<int32_t>::max()},
    {CoverFormat::Jpeg, "JPEG", "jpeg", {".jpg", ".jpeg"}, 1, MaxJpegSide},
    {CoverFormat::WebP, "WebP", "webp", {".webp", nullptr}, 1, MaxWebpSide},
};

const FormatTraits& traitsOf(CoverFormat format)
{
    for (const FormatTraits& traits : formatTable) {
        if (traits.format == format)
            return traits;
    }
    // A value outside the table is treated as BMP, the first entry.
    return formatTable[0];
}

void checkCoverFits(int32_t width, int32_t height, const FormatTraits& traits)
{
    // Both limits are included: a JPEG side of 65500 passes and 65501 throws.
    const auto fits = [&](int32_t side) {
        return side >= traits.minSide && side <= traits.maxSide;
    };
    if (!fits(width) || !fits(height))
        throw Failure(msg::coverFormatCannotHold(QLatin1String(traits.title), width, height));
}

} // namespace

std::optional<CoverFormat> coverFormatOfExtension(const QString& name)
{
    for (const FormatTraits& traits : formatTable) {
        for (const char* extension : traits.extensions) {
            // Only the end of the name counts, so "a.png.bmp" is a BMP.
            if (extension && name.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
                return traits.format;
        }
    }
    return std::nullopt;
}

std::optional<CoverFormat> coverFormatOfName(const QString& name)
{
    if (const std::optional<CoverFormat> named = coverFormatOfExtension(name))
        return named;
    // The directories are dropped first, so the dot in "v1.2/cover" is not taken for an extension.
    const QString fileName = QFileInfo(name).fileName();
    // A trailing dot, as in "cover.", still counts and gives no format, while an empty file name
    // gives BMP.
    if (!fileName.mid(1).contains(QLatin1Char('.')))
        return CoverFormat::Bmp;
    return std::nullopt;
}

std::optional<CoverFormat> coverFormatNamed(const QString& word)
{
    // The table keeps one word for each format, "jpeg" here, so the short form is matched apart.
    if (word.compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0)
        return CoverFormat::Jpeg;
    for (const FormatTraits& traits : formatTable) {
        if (word.compare(QLatin1String(traits.word), Qt::CaseInsensitive) == 0)
            return traits.format;
    }
    return std::nullopt;
}

QString coverFormatTitle(CoverFormat format)
{
    return QLatin1String(traitsOf(format).title);
}

bool coverFormatTakesQuality(CoverFormat format)
{
    return format == CoverFormat::Jpeg || format == CoverFormat::WebP;
}

FileContent coverContent(const Surface& cover, CoverFormat format, std::optional<int> quality)
{
    checkCoverFits(cover.width(), cover.height(), traitsOf(format));
    switch (format) {
    case CoverFormat::Bmp:
        // BMP leaves the switch for the last return, as does a value outside the enumeration, in
        // step with the fallback of traitsOf.
        break;
    case CoverFormat::Png:
        return contentOfBytes(encodeCoverPng(cover));
    case CoverFormat::Jpeg:
        return contentOfBytes(encodeJpeg(cover, quality.value_or(DefaultJpegQuality)));
    case CoverFormat::WebP:
        return contentOfBytes(encodeCoverWebp(cover, quality));
    }
    return coverBmpContent(cover);
}

bool coverFormatHoldsAlpha(CoverFormat format)
{
    return format == CoverFormat::Png || format == CoverFormat::WebP;
}

FileContent transparentCoverContent(RgbaRows& cover, CoverFormat format, std::optional<int> quality)
{
    checkCoverFits(cover.width(), cover.height(), traitsOf(format));
    // Any format but WebP becomes a PNG here, so callers must rule out BMP and JPEG beforehand.
    if (format == CoverFormat::WebP)
        return contentOfBytes(encodeTransparentCoverWebp(cover, quality));
    return contentOfBytes(encodeTransparentCoverPng(cover));
}

SaveNotes writeCoverFile(const QString& path, const Surface& cover, CoverFormat format)
{
    // The content is built before writeFileSafely is entered, so a size or encoding failure throws
    // with the path untouched.
    return writeFileSafely(path, coverContent(cover, format));
}

} // namespace quill
