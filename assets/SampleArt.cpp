#include "SampleArt.h"

#include <algorithm>
#include <cmath>

namespace quill {
namespace {

constexpr ColorRef Key = makeColorRef(255, 0, 255);

void fillRect(Surface& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1, ColorRef color)
{
    s.setPenColor(color);
    for (int32_t y = y0; y < y1; ++y)
        s.line(x0, y, x1);
}

ColorRef mix(ColorRef a, ColorRef b, double t)
{
    auto channel = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return makeColorRef(channel(redOf(a), redOf(b)), channel(greenOf(a), greenOf(b)),
                        channel(blueOf(a), blueOf(b)));
}

// Rows near a rounded corner start this many pixels in.
int32_t cornerInset(int32_t rowFromEdge)
{
    static constexpr int32_t inset[] = {7, 5, 3, 2, 2, 1, 1};
    return rowFromEdge < 7 ? inset[rowFromEdge] : 0;
}

void drawFrame(Surface& s)
{
    const int32_t w = s.width(), h = s.height();
    for (int32_t y = 0; y < h; ++y) {
        const int32_t in = std::max(cornerInset(y), cornerInset(h - 1 - y));
        ColorRef color = makeColorRef(236, 239, 244);
        if (y < 34)
            color = mix(makeColorRef(34, 74, 160), makeColorRef(70, 126, 214), y / 33.0);
        s.setPenColor(color);
        s.line(in, y, w - in);
    }
}

void drawTitleBar(Surface& s)
{
    const int32_t w = s.width();
    const ColorRef buttons[] = {makeColorRef(232, 86, 74), makeColorRef(242, 190, 60),
                                makeColorRef(96, 190, 90)};
    for (int i = 0; i < 3; ++i)
        fillRect(s, w - 26 - 22 * i, 11, w - 14 - 22 * i, 23, buttons[i]);
    s.setBrushClear(true);
    s.setFontName(QStringLiteral("Tahoma"));
    s.setFontBold(true);
    s.setFontSize(10);
    s.setFontColor(makeColorRef(255, 255, 255));
    s.textOut(14, 17 - s.textHeight(QStringLiteral("Q")) / 2, QStringLiteral("Quillbox Studio"));
}

void drawSidebar(Surface& s)
{
    const int32_t bottom = s.height() - 24;
    fillRect(s, 0, 34, 118, bottom, makeColorRef(214, 221, 233));
    for (int i = 0; i < 6; ++i) {
        const int32_t y = 50 + 30 * i;
        fillRect(s, 14, y, 30, y + 16,
                 i == 1 ? makeColorRef(70, 126, 214) : makeColorRef(150, 164, 188));
        fillRect(s, 38, y + 4, 100 - 9 * (i % 3), y + 12, makeColorRef(120, 132, 156));
    }
}

// A small landscape: sky, sun and two rows of hills.
void drawPictureCard(Surface& s, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    fillRect(s, x0 - 2, y0 - 2, x1 + 2, y1 + 2, makeColorRef(190, 198, 212));
    const double w = x1 - x0, h = y1 - y0;
    for (int32_t y = y0; y < y1; ++y) {
        const double t = (y - y0) / h;
        s.setPenColor(mix(makeColorRef(120, 180, 240), makeColorRef(250, 214, 170), t));
        s.line(x0, y, x1);
        // The sun: a disc drawn as one span per row.
        const double sunY = y0 + 0.32 * h, sunR = 0.14 * h, dy = y + 0.5 - sunY;
        if (std::abs(dy) < sunR) {
            const double half = std::sqrt(sunR * sunR - dy * dy);
            const double cx = x0 + 0.7 * w;
            s.setPenColor(makeColorRef(255, 236, 150));
            s.line(int32_t(std::lround(cx - half)), y, int32_t(std::lround(cx + half)));
        }
    }
    for (int32_t x = x0; x < x1; ++x) {
        const double u = (x - x0) / w;
        const int32_t far = y0 + int32_t(h * (0.62 - 0.08 * std::sin(u * 7.0 + 1.0)));
        const int32_t near = y0 + int32_t(h * (0.78 - 0.07 * std::sin(u * 4.0 + 3.0)));
        for (int32_t y = far; y < y1; ++y) {
            const bool front = y >= near;
            uint8_t* p = s.rowAddress(y) + 3 * x;
            const ColorRef c = front ? makeColorRef(58, 128, 74) : makeColorRef(104, 162, 118);
            p[0] = blueOf(c);
            p[1] = greenOf(c);
            p[2] = redOf(c);
        }
    }
}

void drawContent(Surface& s)
{
    const int32_t right = s.width() - 16;
    drawPictureCard(s, 134, 50, right, 230);
    const ColorRef text = makeColorRef(150, 158, 174);
    for (int i = 0; i < 4; ++i) {
        const int32_t y = 246 + 16 * i;
        fillRect(s, 134, y, right - 40 * (i % 3) - 10, y + 7, text);
    }
    fillRect(s, right - 96, 306, right, 326, makeColorRef(70, 126, 214));
}

void drawStatusBar(Surface& s)
{
    const int32_t h = s.height(), w = s.width();
    for (int32_t y = h - 24; y < h; ++y) {
        const int32_t in = cornerInset(h - 1 - y);
        s.setPenColor(makeColorRef(200, 207, 220));
        s.line(in, y, w - in);
    }
    fillRect(s, 10, h - 16, 80, h - 9, makeColorRef(150, 158, 174));
}

} // namespace

Surface drawSampleArt()
{
    Surface s(SampleWidth, SampleHeight);
    fillRect(s, 0, 0, SampleWidth, SampleHeight, Key);
    drawFrame(s);
    drawTitleBar(s);
    drawSidebar(s);
    drawContent(s);
    drawStatusBar(s);
    return s;
}

} // namespace quill
