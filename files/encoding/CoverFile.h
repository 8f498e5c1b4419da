#pragma once

#include "RgbaRows.h"
#include "SafeFileWrite.h"
#include "Surface.h"

#include <QString>
#include <optional>

namespace quill {

// The formats a cover is written in.
enum class CoverFormat { Bmp, Png, Jpeg, WebP };

// The JPEG quality when none is asked for.
inline constexpr int DefaultJpegQuality = 92;
// The qualities a JPEG or a lossy WebP takes.
inline constexpr int MinCoverQuality = 1;
inline constexpr int MaxCoverQuality = 100;

// The format a name's extension names, in any letter case: ".bmp", ".png",
// ".jpg" or ".jpeg", ".webp". None for any other name.
std::optional<CoverFormat> coverFormatOfExtension(const QString& name);

// The format a cover written under `name` takes, in the window and in the
// renderer alike: the one its extension names (coverFormatOfExtension), the
// 24-bit BMP for a file name without an extension (no dot after its first
// character: "cover", ".hidden", a device such as /dev/null). None for an
// extension that names no format a cover is written in (".gif", ".tiff"):
// the file would get bytes its name denies.
std::optional<CoverFormat> coverFormatOfName(const QString& name);

// The format a word names, in any letter case: "bmp", "png", "jpeg" (or
// "jpg"), "webp". None for any other word.
std::optional<CoverFormat> coverFormatNamed(const QString& word);

// How a format is named to the user: "BMP", "PNG", "JPEG", "WebP".
QString coverFormatTitle(CoverFormat format);

// Whether the format is written at a quality: JPEG always (DefaultJpegQuality
// when none is asked for), WebP when one is asked for (lossless without).
bool coverFormatTakesQuality(CoverFormat format);

// The cover as a file's content in `format`. A format that cannot hold the
// cover's size (a PNG, JPEG or WebP of 0 pixels, a JPEG or WebP wider or
// taller than it allows) throws "A PNG cannot hold a cover of W × H pixels"
// before anything is written. A BMP's content reads the cover as it is
// written: the cover must outlive it.
// ASSUMPTION: `quality`, when given, is within MinCoverQuality..MaxCoverQuality
// and the format takes one.
FileContent coverContent(const Surface& cover, CoverFormat format,
                         std::optional<int> quality = std::nullopt);

// Whether the format keeps an alpha channel: PNG and WebP.
bool coverFormatHoldsAlpha(CoverFormat format);

// A cover with its background taken out, its rows made as they are written
// (not premultiplied), as a file's content in `format`, with the same size
// checks.
// ASSUMPTION: the format holds alpha (coverFormatHoldsAlpha), and `quality`
// is as for coverContent.
FileContent transparentCoverContent(RgbaRows& cover, CoverFormat format,
                                    std::optional<int> quality = std::nullopt);

// Writes the cover to `path` in `format` (coverContent with its default
// quality), through writeFileSafely: an existing file is replaced (or, where
// it must be, written again in place), and a device or pipe is written as it
// is. Returns what the save has to tell besides.
SaveNotes writeCoverFile(const QString& path, const Surface& cover,
                         CoverFormat format = CoverFormat::Bmp);

} // namespace quill
