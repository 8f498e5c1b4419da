// Build-time tool: draws the credit line with Qt, one glyph at a time, in
// each weight and size the credit can take, and writes the glyphs' coverage
// as the C++ tables that CreditGlyphs.h declares.
// Usage: quillbox-make-credit-glyphs OUTPUT_FILE

#include "CaptionPass.h"
#include "CreditPass.h"
#include "EmbeddedFonts.h"
#include "Surface.h"

#include <QFile>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// One glyph's ink, cropped to the smallest box that holds it: left and top count from the cell's
// top left corner and may be negative, and coverage holds width × height bytes, row by row. A
// glyph without ink keeps zeros and an empty coverage.
struct Glyph {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

// The measured size of the whole text and its inked glyphs, in the layout's order.
struct Line {
    int width = 0, height = 0;
    std::vector<Glyph> glyphs;
};

// The part of a white-on-black drawing that the glyph covers. Text is drawn
// in grey levels only, so every channel of a pixel holds its coverage.
Glyph coveredPart(const QImage& drawn, int originX, int originY)
{
    // The bounds start inside out, so the first covered pixel sets all four; right is still -1 at
    // the end when nothing was drawn.
    int left = drawn.width(), top = drawn.height(), right = -1, bottom = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            // Rows are fetched through constScanLine since QImage pads each row to a multiple of 4
            // bytes, which 3-byte pixels need not fill.
            const uint8_t* p = drawn.constScanLine(y) + 3 * x;
            if (p[0] != p[1] || p[1] != p[2])
                throw std::runtime_error("a glyph was drawn in colour, not in grey levels");
            if (p[0] == 0)
                continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    Glyph glyph;
    if (right < 0)
        return glyph; // a space
    // Ink in the outermost row or column may have been cut off by the image, so the run fails
    // instead of writing a clipped glyph.
    if (left == 0 || top == 0 || right == drawn.width() - 1 || bottom == drawn.height() - 1)
        throw std::runtime_error("a glyph reaches the edge of its drawing");
    // With an origin of 40 and ink in columns 43 to 49, left is 3 and width 7; ink that starts at
    // column 38 gives left -2.
    glyph.left = left - originX;
    glyph.top = top - originY;
    glyph.width = right - left + 1;
    glyph.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            glyph.coverage.push_back(drawn.constScanLine(y)[3 * x]);
    return glyph;
}

// The credit in the surface's font, as Surface::textOut draws it: the cell's
// top left corner at the origin, the baseline at the font's ascent.
Line drawLine(bool bold, int32_t size)
{
    quill::Surface surface;
    surface.setFontName(quill::captionFontName());
    surface.setFontBold(bold);
    surface.setFontSize(size);
    const QString text = quill::creditText();
    const QFont font = surface.font();
    Line line;
    line.width = surface.textWidth(text);
    line.height = surface.textHeight(text);

    const QFontMetrics metrics(font, &quill::measuringDevice());
    // Room for ink that leaves the cell on any side: a font height of 14 gives a margin of 36.
    // coveredPart throws if it is still too small.
    const int margin = 2 * metrics.height() + 8;
    const int drawingWidth = line.width + metrics.maxWidth() + 2 * margin;
    const int drawingHeight = line.height + 2 * margin;

    QTextLayout layout(text, font, &quill::measuringDevice());
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();
    // The layout's glyph positions count from the line's top; the baseline
    // goes where textOut puts it.
    const QPointF runOrigin(margin, margin + metrics.ascent() - textLine.ascent());
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            // Each glyph is drawn alone, so neighbours that overlap don't mix their coverage, yet
            // at the position the layout gave it within the whole line, which keeps the line's
            // spacing.
            QGlyphRun one;
            one.setRawFont(run.rawFont());
            one.setGlyphIndexes({indexes[i]});
            one.setPositions({positions[i]});
            QImage drawn(drawingWidth, drawingHeight, QImage::Format_BGR888);
            drawn.fill(Qt::black);
            QPainter painter(&drawn);
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            painter.setPen(Qt::white);
            painter.drawGlyphRun(runOrigin, one);
            painter.end();
            Glyph glyph = coveredPart(drawn, margin, margin);
            // Dropping blanks loses no spacing, as each glyph's offset counts from the cell and
            // not from the glyph before it.
            if (!glyph.coverage.empty())
                line.glyphs.push_back(std::move(glyph));
        }
    }
    return line;
}

// Fills three flat tables in one pass. A line names its first glyph and their number, a glyph the
// offset of its first coverage byte, so the running counts must advance in step with the text
// appended. The lines must come grouped by weight, CreditSizeCount to each.
QByteArray tablesSource(const std::vector<Line>& lines)
{
    QByteArray linesTable, glyphsTable, coverageTable;
    uint32_t glyphCount = 0, coverageCount = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (i % quill::CreditSizeCount == 0)
            linesTable += "    {\n";
        linesTable += QByteArray("        {") + QByteArray::number(line.width) + ", " +
                      QByteArray::number(line.height) + ", " + QByteArray::number(glyphCount) +
                      ", " + QByteArray::number(qsizetype(line.glyphs.size())) + "},\n";
        if (i % quill::CreditSizeCount == quill::CreditSizeCount - 1)
            linesTable += "    },\n";
        for (const Glyph& glyph : line.glyphs) {
            glyphsTable += QByteArray("    {") + QByteArray::number(glyph.left) + ", " +
                           QByteArray::number(glyph.top) + ", " + QByteArray::number(glyph.width) +
                           ", " + QByteArray::number(glyph.height) + ", " +
                           QByteArray::number(coverageCount) + "},\n";
            // The break falls after every 24th value of the whole table, not of the glyph, so
            // coverageCount must still be the glyph's start here.
            for (size_t k = 0; k < glyph.coverage.size(); ++k)
                coverageTable += QByteArray::number(glyph.coverage[k]) +
                                 ((coverageCount + k) % 24 == 23 ? ",\n" : ",");
            coverageCount += uint32_t(glyph.coverage.size());
            ++glyphCount;
        }
    }
    return "// Made by quillbox-make-credit-glyphs at build time.\n"
           "#include \"CreditGlyphs.h\"\n\n"
           "namespace quill {\n\n"
           "const CreditLineGlyphs creditLines[2][CreditSizeCount] = {\n" +
           linesTable + "};\n\nconst CreditGlyph creditGlyphs[] = {\n" + glyphsTable +
           "};\n\nconst uint8_t creditCoverage[] = {\n" + coverageTable +
           "\n};\n\n} // namespace quill\n";
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // The fonts need the application object made above. A face that fails to register ends in the
    // usage text and exit code 2 as well.
    if (argc != 2 || !quill::registerEmbeddedFonts()) {
        std::fprintf(stderr, "usage: quillbox-make-credit-glyphs OUTPUT_FILE\n");
        return 2;
    }
    try {
        std::vector<Line> lines;
        // Regular comes before bold and sizes ascend, which sets the order of both indexes of
        // creditLines.
        for (bool bold : {false, true})
            for (int32_t size = quill::CreditSmallestSize; size <= quill::CreditLargestSize; ++size)
                lines.push_back(drawLine(bold, size));
        QFile out(QString::fromLocal8Bit(argv[1]));
        // The text is complete before the file is opened, since opening it for writing empties it;
        // a failure while drawing leaves an earlier file as it was.
        const QByteArray source = tablesSource(lines);
        if (!out.open(QIODevice::WriteOnly) || out.write(source) != source.size())
            throw std::runtime_error("cannot write the tables");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillbox-make-credit-glyphs: %s\n", e.what());
        return 1;
    }
    return 0;
}
