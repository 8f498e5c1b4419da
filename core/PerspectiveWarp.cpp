#include "PerspectiveWarp.h"

#include "Failure.h"
#include "FootprintFilter.h"
#include "Messages.h"
#include "QuadCoverage.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace quill {
namespace {

// Below this many pixels of the quad's bounds within the clip, a face is drawn
// on the calling thread alone: starting threads would cost more than it saves.
constexpr int64_t LeastPixelsToShare = 32768;
constexpr unsigned MostThreads = 8;

unsigned threadsFor(const QuadCoverage& coverage, const QRect& clip, unsigned threads)
{
    const int64_t pixels = int64_t(coverage.endRow() - coverage.firstRow()) * clip.width();
    if (threads == 0)
        threads = pixels < LeastPixelsToShare ? 1 : std::thread::hardware_concurrency();
    return std::clamp(threads, 1u, MostThreads);
}

} // namespace

bool addWarpedImage(WarpLayer& layer, const QImage& source, const QuadCorners& corners,
                    unsigned threads)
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

    // Every pixel depends only on the map and the source, so the rows can be
    // shared among threads (every n-th row to each) with the same result.
    const QuadCoverage coverage(corners, layer.clip());
    const unsigned bands = threadsFor(coverage, layer.clip(), threads);
    std::vector<QuadCoverage> coverages(bands, coverage);
    const auto drawBand = [&](unsigned band) {
        QuadCoverage& shares = coverages[band];
        for (int64_t y = int64_t(shares.firstRow()) + band; y < shares.endRow(); y += bands) {
            const QuadCoverage::Row row = shares.row(int32_t(y));
            float* out = layer.row(int32_t(y)) + 4 * int64_t(row.first - layer.clip().x());
            for (int32_t x = row.first; x < row.end; ++x, out += 4) {
                const float share = row.shares[x - row.first];
                if (!(share > 0))
                    continue;
                float rgba[4];
                filter.average(map->at(x + 0.5, double(y) + 0.5), rgba);
                for (int c = 0; c < 4; ++c)
                    out[c] += share * rgba[c];
            }
        }
    };
    std::vector<std::thread> helpers;
    unsigned started = 1;
    for (; started < bands; ++started) {
        try {
            helpers.emplace_back(drawBand, started);
        } catch (const std::system_error&) {
            break; // The rest are drawn here.
        }
    }
    drawBand(0);
    for (unsigned band = started; band < bands; ++band)
        drawBand(band);
    for (std::thread& helper : helpers)
        helper.join();
    return true;
}

} // namespace quill
