/*
 * Works out the cover a composition should give, from settings parsed out of the field texts. The
 * stages paint one pixel buffer in a fixed order: gradient rows, shadow lines, the picture, then
 * the reflection. Later stages overwrite earlier ones, and the reflection takes its source pixels
 * from the cover, so the picture must already be on it. Sums that may leave 32 bits are made in 64
 * bits and then cut down, which gives wrapping results without signed overflow.
 */
#include "CoverModel.h"

#include "Arith.h"
#include "Gradient.h"
#include "IntConvert.h"

#include <cmath>
#include <limits>

namespace quill::test {

using namespace quill;

namespace {

int32_t wrap32(int64_t v)
{
    // Keeps the low 32 bits: 2147483648 becomes -2147483648.
    return int32_t(uint32_t(uint64_t(v)));
}

int32_t intOf(const FieldSource& f, Field field)
{
    return parseInteger(f.fieldText(field));
}

bool inside(int64_t x, int64_t y, int32_t w, int32_t h)
{
    return x >= 0 && x < w && y >= 0 && y < h;
}

// tan of the angle: degrees to radians in extended precision, stored as a
// double; sine over cosine in extended precision, stored as a double.
double tangentOf(int32_t degrees)
{
    const long double pi = 3.141592653589793238462643383279502884L;
    const double radians = double((long double)degrees / 180.0L * pi);
    return double(sinl(radians) / cosl(radians));
}

// Paints what a pen line from x0 towards x1 paints: x1 excluded, right to
// left when x1 < x0, clipped.
void penLine(Pixels& p, int32_t x0, int32_t y, int32_t x1, ColorRef c)
{
    if (y < 0 || y >= p.height)
        return;
    // Both ends become inclusive here: 2 to 5 paints 2, 3, 4, while 5 to 2 paints 5, 4, 3. Equal
    // ends give b = a - 1 and paint nothing. The 64-bit type keeps the + 1 and - 1 from
    // overflowing.
    const int64_t a = x1 >= x0 ? int64_t(x0) : int64_t(x1) + 1;
    const int64_t b = x1 >= x0 ? int64_t(x1) - 1 : int64_t(x0);
    for (int64_t x = std::max<int64_t>(a, 0); x <= std::min<int64_t>(b, p.width - 1); ++x)
        p.set(int32_t(x), y, c);
}

} // namespace

uint8_t reflectionChannel(int32_t source, int32_t background, int32_t step, int32_t length)
{
    // Source 200, background 100, step 1 of 4: (200 * 3 + 100 * 1) / 4 = 175. Step 0 gives the
    // source itself, step 4 the background.
    const int32_t n = wrapAdd(wrapMul(source, wrapSub(length, step)), wrapMul(background, step));
    return uint8_t(uint32_t(truncDiv(n, length)));
}

ModelSettings modelSettingsFrom(const FieldSource& f)
{
    ModelSettings s{};
    s.top = {intOf(f, Field::TopRed), intOf(f, Field::TopGreen), intOf(f, Field::TopBlue)};
    s.bottom = {intOf(f, Field::BottomRed), intOf(f, Field::BottomGreen),
                intOf(f, Field::BottomBlue)};
    // Transparent and shadow colours keep only their low 8 bits, so 256 becomes 0 and -1 becomes
    // 255; the gradient's end colours above keep their full value.
    s.transparent[0] = uint8_t(intOf(f, Field::TransparentRed));
    s.transparent[1] = uint8_t(intOf(f, Field::TransparentGreen));
    s.transparent[2] = uint8_t(intOf(f, Field::TransparentBlue));
    s.shadowLength = intOf(f, Field::ShadowLength);
    s.shadowAngle = intOf(f, Field::ShadowAngle);
    s.shadow[0] = uint8_t(intOf(f, Field::ShadowRed));
    s.shadow[1] = uint8_t(intOf(f, Field::ShadowGreen));
    s.shadow[2] = uint8_t(intOf(f, Field::ShadowBlue));
    s.reflectionLength = intOf(f, Field::ReflectionLength);
    s.startShading = intOf(f, Field::StartShading);
    return s;
}

ModelResult modelCover(const ModelSettings& s, const Pixels& picture, int32_t W, int32_t H,
                       int32_t left, int32_t top)
{
    ModelResult result;
    Pixels& cover = result.cover;
    cover = Pixels(W, H);
    Gradient gradient;
    gradient.set(s.top, s.bottom, H);

    // Background: each row in its lifted colour, low 8 bits per channel.
    for (int32_t y = 0; y < H; ++y) {
        const ColorRef rowColor = packRgb(gradient.colorAt(y));
        for (int32_t x = 0; x < W; ++x)
            cover.set(x, y, rowColor);
    }

    const int32_t right = wrapAdd(left, picture.width);
    const int32_t bottom = wrapAdd(top, picture.height);

    // Shadow: row y carries line c when bottom - 2 - c equals y in 32 bits.
    const int64_t L = s.shadowLength;
    const double t = tangentOf(s.shadowAngle);
    // A length of zero or less paints no shadow, which also keeps L from being a zero divisor
    // below.
    for (int32_t y = 0; y < H && L >= 1; ++y) {
        for (int64_t c : {int64_t(bottom) - 2 - y, int64_t(bottom) - 2 - y + (int64_t(1) << 32)}) {
            if (c < 0 || c >= L)
                continue;
            const Rgb g = gradient.colorAt(y);
            const int64_t gs[3] = {g.red, g.green, g.blue};
            uint8_t v[3];
            for (int k = 0; k < 3; ++k) {
                // This holds up to L = 8421504; longer shadows are blended in 64 bits. With L =
                // 10, c = 5, shadow 0 and background 200 the sum is 1000 and the channel 100.
                if (L * 255 <= INT32_MAX) {
                    // 32 bits: c * g and the sum keep their low 32 bits.
                    const int32_t sum = wrap32((L - c) * s.shadow[k] + wrap32(c * gs[k]));
                    v[k] = uint8_t(sum / int32_t(L));
                } else {
                    v[k] = uint8_t((((L - c) * s.shadow[k]) + c * gs[k]) / L);
                }
            }
            int32_t u;
            if (std::fabs(t) > 2147483647.0) {
                const int64_t limit = std::max<int64_t>(W - 1, 0);
                u = c == 0 ? 0 : int32_t(t > 0 ? limit : -limit);
            } else {
                u = wrap32(int64_t(nearbyintl((long double)t * c)));
            }
            penLine(cover, wrap32(int64_t(left) - u - 1), y, wrap32(int64_t(right) + u),
                    makeColorRef(v[0], v[1], v[2]));
        }
    }

    auto transparent = [&](int32_t x, int32_t y) {
        const uint8_t* p = picture.at(x, y);
        return p[2] == s.transparent[0] && p[1] == s.transparent[1] && p[0] == s.transparent[2];
    };

    // The picture, its transparent pixels left out.
    for (int32_t py = 0; py < picture.height; ++py)
        for (int32_t px = 0; px < picture.width; ++px)
            if (!transparent(px, py) && inside(int64_t(left) + px, int64_t(top) + py, W, H))
                cover.set(left + px, top + py, picture.color(px, py));

    // Reflection: destination row bottom - 1 + k mirrors row bottom - 1 - k at
    // step i = S + k, blending (src * (M - i) + g * i) div M in 32 bits.
    const int32_t M = s.reflectionLength, S = s.startShading;
    // With M = 100 and S = 30, k runs from 0 to 70 and the step from 30 to 100, where only
    // background is left. At k = 0 source and destination are the same row, so the picture's last
    // row is itself blended.
    for (int64_t k = 0; M >= S && k <= int64_t(M) - S && k < picture.height; ++k) {
        const int32_t i = int32_t(S + k);
        const int32_t ys = wrap32(int64_t(bottom) - 1 - k);
        const int32_t yd = wrap32(int64_t(bottom) - 1 + k);
        const int32_t p = int32_t(picture.height - 1 - k);
        for (int32_t j = 0; j < picture.width; ++j) {
            if (transparent(j, p) || !inside(int64_t(left) + j, ys, W, H))
                continue;
            // Tested before the destination is checked, so a visible source pixel reports the
            // division even when its mirror image falls off the cover. The cover is returned as
            // painted so far.
            if (M == 0) {
                result.divisionByZero = true;
                return result;
            }
            if (!inside(int64_t(left) + j, yd, W, H))
                continue;
            // The blend goes towards the gradient's colour for this row, not towards what the
            // cover holds there, so a shadow under the reflection does not show through.
            const Rgb g = gradient.colorAt(yd);
            const uint8_t* src = cover.at(left + j, ys);
            const int32_t srcRGB[3] = {src[2], src[1], src[0]};
            const int32_t gs[3] = {g.red, g.green, g.blue};
            uint8_t v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = reflectionChannel(srcRGB[c], gs[c], i, M);
            cover.set(left + j, yd, makeColorRef(v[0], v[1], v[2]));
        }
    }
    return result;
}

} // namespace quill::test
