#include "ColorPickers.h"

#include "Dialogs.h"
#include "MainWindow.h"

namespace quill {

ColorPickers::ColorPickers(MainWindow& form, CoverSettings& settings, UserDialogs& dialogs)
    : form_(form), settings_(settings), dialogs_(dialogs)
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
    setting.red = fieldInteger(form_, fields.red);
    setting.green = fieldInteger(form_, fields.green);
    setting.blue = fieldInteger(form_, fields.blue);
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
    setting.setRed(fieldByte(form_, fields.red));
    setting.setGreen(fieldByte(form_, fields.green));
    setting.setBlue(fieldByte(form_, fields.blue));
    const std::optional<ColorRef> chosen = dialogs_.pickColor(setting.asColorRef());
    if (!chosen)
        return;
    setting.setColorRef(*chosen);
    writeBack(fields, setting.red(), setting.green(), setting.blue());
}

void ColorPickers::writeBack(ChannelFields fields, int red, int green, int blue)
{
    form_.field(fields.red)->setText(QString::number(red));
    form_.field(fields.green)->setText(QString::number(green));
    form_.field(fields.blue)->setText(QString::number(blue));
}

} // namespace quill
