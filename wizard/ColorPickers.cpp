/*
 * Carries a colour from three edit fields into a setting, through the colour dialog, and back to
 * both. The public methods only choose the setting and its fields; the two private pick methods do
 * the work, one for each way a setting stores its colour.
 */
#include "ColorPickers.h"

#include "Dialogs.h"
#include "MainWindow.h"

namespace quill {

ColorPickers::ColorPickers(MainWindow& window, CoverSettings& settings, UserDialogs& dialogs)
    : window_(window), settings_(settings), dialogs_(dialogs)
{}

void ColorPickers::pickTopColor()
{
    pickWholeChannels(settings_.topColor, TopColorFields);
}

void ColorPickers::pickBottomColor()
{
    pickWholeChannels(settings_.bottomColor, BottomColorFields);
}

void ColorPickers::pickTransparentColor()
{
    pickColorValue(settings_.transparentColor, TransparentColorFields);
}

void ColorPickers::pickShadowColor()
{
    pickColorValue(settings_.shadowColor, ShadowColorFields);
}

// A typed 300 is stored as 300 and opens the dialog at 44, its low 8 bits. A cancel leaves 300 in
// the setting, while OK replaces it with the chosen channel.
void ColorPickers::pickWholeChannels(Rgb& setting, ColorFields fields)
{
    readColorFields(window_, fields, setting);
    const std::optional<ColorRef> chosen = dialogs_.pickColor(packRgb(setting));
    if (!chosen)
        return;
    setting.red = redOf(*chosen);
    setting.green = greenOf(*chosen);
    setting.blue = blueOf(*chosen);
    writeBack(fields, setting.red, setting.green, setting.blue);
}

void ColorPickers::pickColorValue(ColorValue& setting, ColorFields fields)
{
    readColorFields(window_, fields, setting);
    const std::optional<ColorRef> chosen = dialogs_.pickColor(setting.asColorRef());
    if (!chosen)
        return;
    setting.setColorRef(*chosen);
    // Only three channels have fields, so the fourth byte of the chosen value stays in the setting
    // alone.
    writeBack(fields, setting.red(), setting.green(), setting.blue());
}

void ColorPickers::writeBack(ColorFields fields, int red, int green, int blue)
{
    window_.field(fields.red)->setText(QString::number(red));
    window_.field(fields.green)->setText(QString::number(green));
    window_.field(fields.blue)->setText(QString::number(blue));
}

} // namespace quill
