#include "AreaScaling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quill {
namespace {

// The share of each source pixel in one pixel of the smaller size, along one
// axis: source pixels first ... first + weights.size() - 1, the weights
// summing to 1.
struct Coverage {
    int32_t first = 0;
    std::vector<float> weights;
};

// Pixel i of `to` covers the source's [i * from / to, (i + 1) * from / to).
std::vector<Coverage> coverageOf(int32_t from, int32_t to)
{
    std::vector<Coverage> coverage(static_cast<size_t>(to));
    const double step = double(from) / double(to);
    for (int32_t i = 0; i < to; ++i) {
        const double begin = i * step;
        const double end = std::min(double(from), (i + 1) * step);
        Coverage& c = coverage[size_t(i)];
        c.first = int32_t(begin);
        for (int32_t j = c.first; j < from && j < end; ++j) {
            const double overlap = std::min(end, double(j + 1)) - std::max(begin, double(j));
            c.weights.push_back(float(overlap / step));
        }
    }
    return coverage;
}

uint8_t roundedSample(float value)
{
    return uint8_t(std::clamp(std::lround(value), 0L, 255L));
}

} // namespace

QSize sizeFittedInside(QSize picture, QSize box)
{
    if (picture.width() <= box.width() && picture.height() <= box.height())
        return picture;
    const int64_t w = picture.width(), h = picture.height();
    const int64_t boxW = box.width(), boxH = box.height();
    // Rounded to nearest: (2an + d) / 2d for a * n / d.
    if (w * boxH >= h * boxW)
        return QSize(int(boxW), int(std::max<int64_t>(1, (2 * h * boxW + w) / (2 * w))));
    return QSize(int(std::max<int64_t>(1, (2 * w * boxH + h) / (2 * h))), int(boxH));
}

Surface scaledDownToFit(Surface picture, QSize box, ColorRef key)
{
    const QSize from(picture.width(), picture.height());
    if (from.isEmpty())
        return picture;
    const QSize to = sizeFittedInside(from, box);
    if (to == from)
        return picture;

    const std::vector<Coverage> columns = coverageOf(from.width(), to.width());
    const std::vector<Coverage> rows = coverageOf(from.height(), to.height());
    const uint8_t keyBlue = blueOf(key), keyGreen = greenOf(key), keyRed = redOf(key);
    // Per new pixel: blue, green and red weighted by coverage, then the
    // coverage of pixels that are not the key.
    constexpr size_t Sums = 4;
    const size_t sums = size_t(to.width()) * Sums;
    std::vector<float> narrowed(sums);
    std::vector<float> total(sums);
    Surface scaled(to.width(), to.height());
    for (int32_t y = 0; y < to.height(); ++y) {
        std::fill(total.begin(), total.end(), 0.0f);
        const Coverage& rowShare = rows[size_t(y)];
        for (size_t k = 0; k < rowShare.weights.size(); ++k) {
            // The source row narrowed to the new width, then weighted into the total.
            const uint8_t* in = picture.rowAddress(rowShare.first + int32_t(k));
            for (int32_t x = 0; x < to.width(); ++x) {
                const Coverage& columnShare = columns[size_t(x)];
                float blue = 0, green = 0, red = 0, opaque = 0;
                const uint8_t* pixel = in + 3 * size_t(columnShare.first);
                for (const float weight : columnShare.weights) {
                    if (pixel[0] != keyBlue || pixel[1] != keyGreen || pixel[2] != keyRed) {
                        blue += weight * pixel[0];
                        green += weight * pixel[1];
                        red += weight * pixel[2];
                        opaque += weight;
                    }
                    pixel += 3;
                }
                float* narrow = narrowed.data() + Sums * size_t(x);
                narrow[0] = blue;
                narrow[1] = green;
                narrow[2] = red;
                narrow[3] = opaque;
            }
            const float weight = rowShare.weights[k];
            for (size_t i = 0; i < sums; ++i)
                total[i] += weight * narrowed[i];
        }
        uint8_t* out = scaled.rowAddress(y);
        for (int32_t x = 0; x < to.width(); ++x) {
            const float* sum = total.data() + Sums * size_t(x);
            uint8_t* pixel = out + 3 * size_t(x);
            if (sum[3] < 0.5f) {
                pixel[0] = keyBlue;
                pixel[1] = keyGreen;
                pixel[2] = keyRed;
                continue;
            }
            for (int channel = 0; channel < 3; ++channel)
                pixel[channel] = roundedSample(sum[channel] / sum[3]);
        }
    }
    return scaled;
}

} // namespace quill
