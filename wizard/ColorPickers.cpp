#include "ColorPickers.h"

#include "Dialogs.h"
#include "MainWindow.h"

namespace quill {

ColorPickers::ColorPickers(MainWindow& window, CoverSettings& settings, UserDialogs& dialogs)
    : window_(window), settings_(settings), dialogs_(dialogs)
{}

void ColorPickers::pickTopColor()
{
    pickWholeChannels(settings_.topColor, {Field::TopRed, Field::TopGreen, Field::TopBlue});
}

void ColorPickers::pickBottomColor()
{
    pickWholeChannels(settings_.bottomColor,
                      {Field::BottomRed, Field::BottomGreen, Field::BottomBlue});
}

void ColorPickers::pickTransparentColor()
{
    pickColorValue(settings_.transparentColor,
                   {Field::TransparentRed, Field::TransparentGreen, Field::TransparentBlue});
}

void ColorPickers::pickShadowColor()
{
    pickColorValue(settings_.shadowColor,
                   {Field::ShadowRed, Field::ShadowGreen, Field::ShadowBlue});
}

void ColorPickers::pickWholeChannels(Rgb& setting, ChannelFields fields)
{
    setting.red = fieldInteger(window_, fields.red);
    setting.green = fieldInteger(window_, fields.green);
    setting.blue = fieldInteger(window_, fields.blue);
    const std::optional<ColorRef> chosen = dialogs_.pickColor(packRgb(setting));
    if (!chosen)
        return;
    setting.red = redOf(*chosen);
    setting.green = greenOf(*chosen);
    setting.blue = blueOf(*chosen);
    writeBack(fields, setting.red, setting.green, setting.blue);
}

void ColorPickers::pickColorValue(ColorValue& setting, ChannelFields fields)
{
    setting.setRed(fieldByte(window_, fields.red));
    setting.setGreen(fieldByte(window_, fields.green));
    setting.setBlue(fieldByte(window_, fields.blue));
    const std::optional<ColorRef> chosen = dialogs_.pickColor(setting.asColorRef());
    if (!chosen)
        return;
    setting.setColorRef(*chosen);
    writeBack(fields, setting.red(), setting.green(), setting.blue());
}

void ColorPickers::writeBack(ChannelFields fields, int red, int green, int blue)
{
    window_.field(fields.red)->setText(QString::number(red));
    window_.field(fields.green)->setText(QString::number(green));
    window_.field(fields.blue)->setText(QString::number(blue));
}

} // namespace quill
