#include "PerspectiveWarp.h"

#include "Failure.h"
#include "FootprintFilter.h"
#include "Messages.h"
#include "QuadCoverage.h"

namespace quill {

bool addWarpedImage(WarpLayer& layer, const QImage& source, const QuadCorners& corners)
{
    if (source.isNull() || layer.clip().isEmpty())
        return false;
    const std::optional<ProjectiveMap> map =
        ProjectiveMap::fromRectToQuad(source.width(), source.height(), corners);
    if (!map)
        return false;
    const QImage pixels = source.format() == QImage::Format_RGBA8888_Premultiplied
                              ? source
                              : source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (pixels.isNull())
        throw Failure(msg::bitmapTooLarge(source.width(), source.height()));
    const FootprintFilter filter(pixels.constBits(), pixels.bytesPerLine(), pixels.width(),
                                 pixels.height());
    QuadCoverage coverage(corners, layer.clip());
    for (int32_t y = coverage.firstRow(); y < coverage.endRow(); ++y) {
        const QuadCoverage::Row shares = coverage.row(y);
        float* out = layer.row(y) + 4 * int64_t(shares.first - layer.clip().x());
        for (int32_t x = shares.first; x < shares.end; ++x, out += 4) {
            const float share = shares.shares[x - shares.first];
            if (!(share > 0))
                continue;
            float rgba[4];
            filter.average(map->at(x + 0.5, y + 0.5), rgba);
            for (int c = 0; c < 4; ++c)
                out[c] += share * rgba[c];
        }
    }
    return true;
}

} // namespace quill
