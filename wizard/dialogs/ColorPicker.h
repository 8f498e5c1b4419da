#pragma once

#include "Color.h"

#include <QColorDialog>
#include <array>
#include <memory>

namespace quill {

// The sixteen custom colours the colour dialog starts with, in order.
inline constexpr std::array<ColorRef, 16> StartCustomColors = {
    makeColorRef(150, 220, 255), makeColorRef(220, 255, 150), makeColorRef(150, 255, 220),
    makeColorRef(255, 150, 220), makeColorRef(255, 220, 150), makeColorRef(220, 150, 255),
    makeColorRef(255, 150, 150), makeColorRef(150, 255, 150), makeColorRef(75, 110, 128),
    makeColorRef(110, 128, 75),  makeColorRef(75, 128, 110),  makeColorRef(128, 75, 110),
    makeColorRef(128, 110, 75),  makeColorRef(110, 75, 128),  makeColorRef(150, 150, 255),
    makeColorRef(255, 255, 150),
};

// Gives Qt's colour dialogs the start custom colours, once per run: colours
// the user defines afterwards stay for the rest of the run.
void installCustomColorsOnce();

// Qt's own (non-native) colour dialog for solid colours (no alpha), with the
// custom colours installed.
std::unique_ptr<QColorDialog> makeColorDialog(QWidget* parent);

inline QColor toQColor(ColorRef c)
{
    return QColor(redOf(c), greenOf(c), blueOf(c));
}
inline ColorRef toColorRef(const QColor& c)
{
    return makeColorRef(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

} // namespace quill
