/*
 * Paints a picture from filled rectangles, single-row lines, directly written pixels and one text.
 * drawSampleArt owns the surface and passes it by reference through the helpers, which paint over
 * one another from back to front, so their order decides what stays visible. Pen and font settings
 * persist on the surface between helpers, so a helper sets the ones it needs before drawing.
 */
#include "SampleArt.h"

#include <algorithm>
#include <cmath>

namespace quill {
namespace {

constexpr ColorRef Key = makeColorRef(255, 0, 255);

void fillRect(Surface& art, int32_t x0, int32_t y0, int32_t x1, int32_t y1, ColorRef color)
{
    art.setPenColor(color);
    for (int32_t y = y0; y < y1; ++y)
        art.line(x0, y, x1);
}

ColorRef mix(ColorRef a, ColorRef b, double t)
{
    // The bytes promote to int, so y - x may be negative when a channel falls. With t from 0 to 1
    // the result stays between x and y: 34 to 70 at t = 0.5 gives 52.
    auto channel = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return makeColorRef(channel(redOf(a), redOf(b)), channel(greenOf(a), greenOf(b)),
                        channel(blueOf(a), blueOf(b)));
}

// Rows near a rounded corner start this many pixels in.
int32_t cornerInset(int32_t rowFromEdge)
{
    static constexpr int32_t inset[] = {7, 5, 3, 2, 2, 1, 1};
    // The row counts from 0 at the outermost one and must not be negative.
    return rowFromEdge < 7 ? inset[rowFromEdge] : 0;
}

void drawFrame(Surface& art)
{
    const int32_t w = art.width(), h = art.height();
    for (int32_t y = 0; y < h; ++y) {
        // The larger inset serves both ends: at height 360, row 0 gives 7 and 0, so at width 480
        // its line runs from 7 to 473.
        const int32_t in = std::max(cornerInset(y), cornerInset(h - 1 - y));
        ColorRef color = makeColorRef(236, 239, 244);
        // Dividing by 33 lets row 33, the last one of the gradient, reach the second colour
        // exactly.
        if (y < 34)
            color = mix(makeColorRef(34, 74, 160), makeColorRef(70, 126, 214), y / 33.0);
        art.setPenColor(color);
        art.line(in, y, w - in);
    }
}

void drawTitleBar(Surface& art)
{
    const int32_t w = art.width();
    const ColorRef buttons[] = {makeColorRef(232, 86, 74), makeColorRef(242, 190, 60),
                                makeColorRef(96, 190, 90)};
    // The buttons step leftwards from the right edge: at width 480 they start at 454, 432 and 410.
    for (int i = 0; i < 3; ++i)
        fillRect(art, w - 26 - 22 * i, 11, w - 14 - 22 * i, 23, buttons[i]);
    art.setBrushClear(true);
    art.setFontName(QStringLiteral("Tahoma"));
    art.setFontBold(true);
    art.setFontSize(10);
    art.setFontColor(makeColorRef(255, 255, 255));
    // Row 17 is the middle of the buttons. The text height depends on the font, so it is measured
    // after the font is set.
    art.textOut(14, 17 - art.textHeight(QStringLiteral("Q")) / 2,
                QStringLiteral("Quillbox Studio"));
}

void drawSidebar(Surface& art)
{
    // Ends where the status bar begins. Starting at row 34 also keeps this square-edged fill off
    // the rounded top corners.
    const int32_t bottom = art.height() - 24;
    fillRect(art, 0, 34, 118, bottom, makeColorRef(214, 221, 233));
    for (int i = 0; i < 6; ++i) {
        const int32_t y = 50 + 30 * i;
        fillRect(art, 14, y, 30, y + 16,
                 i == 1 ? makeColorRef(70, 126, 214) : makeColorRef(150, 164, 188));
        fillRect(art, 38, y + 4, 100 - 9 * (i % 3), y + 12, makeColorRef(120, 132, 156));
    }
}

// A small landscape: sky, sun and two rows of hills.
void drawPictureCard(Surface& art, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    fillRect(art, x0 - 2, y0 - 2, x1 + 2, y1 + 2, makeColorRef(190, 198, 212));
    const double w = x1 - x0, h = y1 - y0;
    for (int32_t y = y0; y < y1; ++y) {
        const double t = (y - y0) / h;
        art.setPenColor(mix(makeColorRef(120, 180, 240), makeColorRef(250, 214, 170), t));
        art.line(x0, y, x1);
        // The sun: a disc drawn as one span per row.
        const double sunY = y0 + 0.32 * h, sunR = 0.14 * h, dy = y + 0.5 - sunY;
        // Rows are measured at their centres, hence the 0.5 above. This test also keeps the square
        // root's argument positive.
        if (std::abs(dy) < sunR) {
            const double half = std::sqrt(sunR * sunR - dy * dy);
            const double cx = x0 + 0.7 * w;
            art.setPenColor(makeColorRef(255, 236, 150));
            art.line(int32_t(std::lround(cx - half)), y, int32_t(std::lround(cx + half)));
        }
    }
    for (int32_t x = x0; x < x1; ++x) {
        const double u = (x - x0) / w;
        const int32_t far = y0 + int32_t(h * (0.62 - 0.08 * std::sin(u * 7.0 + 1.0)));
        const int32_t near = y0 + int32_t(h * (0.78 - 0.07 * std::sin(u * 4.0 + 3.0)));
        // The far crest lies at 0.54 to 0.70 of the height and the near one at 0.71 to 0.85, so
        // starting at far covers both hills.
        for (int32_t y = far; y < y1; ++y) {
            const bool front = y >= near;
            uint8_t* p = art.rowAddress(y) + 3 * x;
            const ColorRef c = front ? makeColorRef(58, 128, 74) : makeColorRef(104, 162, 118);
            p[0] = blueOf(c);
            p[1] = greenOf(c);
            p[2] = redOf(c);
        }
    }
}

void drawContent(Surface& art)
{
    const int32_t right = art.width() - 16;
    drawPictureCard(art, 134, 50, right, 230);
    const ColorRef text = makeColorRef(150, 158, 174);
    for (int i = 0; i < 4; ++i) {
        // Bars are 7 rows high and 16 apart; at width 480 they end at 454, 414, 374 and 454.
        const int32_t y = 246 + 16 * i;
        fillRect(art, 134, y, right - 40 * (i % 3) - 10, y + 7, text);
    }
    fillRect(art, right - 96, 306, right, 326, makeColorRef(70, 126, 214));
}

void drawStatusBar(Surface& art)
{
    const int32_t h = art.height(), w = art.width();
    for (int32_t y = h - 24; y < h; ++y) {
        // Repeats the frame's bottom inset, so the corners keep the colour beneath.
        const int32_t in = cornerInset(h - 1 - y);
        art.setPenColor(makeColorRef(200, 207, 220));
        art.line(in, y, w - in);
    }
    fillRect(art, 10, h - 16, 80, h - 9, makeColorRef(150, 158, 174));
}

} // namespace

Surface drawSampleArt()
{
    Surface art(SampleWidth, SampleHeight);
    // Must come first: the frame leaves its corner pixels untouched, and they keep this colour.
    fillRect(art, 0, 0, SampleWidth, SampleHeight, Key);
    drawFrame(art);
    drawTitleBar(art);
    drawSidebar(art);
    drawContent(art);
    drawStatusBar(art);
    return art;
}

} // namespace quill
