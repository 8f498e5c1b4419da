#include "ColorPickers.h"

#include "Dialogs.h"
#include "FieldReading.h"
#include "MainForm.h"

namespace quill {

ColorPickers::ColorPickers(TMainForm& form, CoverSettings& settings, UserDialogs& dialogs)
    : form_(form), settings_(settings), dialogs_(dialogs)
{}

void ColorPickers::Label20Click()
{
    pickWholeChannels(settings_.TopColor,
                      {Field::txtTopRed, Field::txtTopGreen, Field::txtTopBlue});
}

void ColorPickers::Label13Click()
{
    pickWholeChannels(settings_.BottomColor,
                      {Field::txtBottomRed, Field::txtBottomGreen, Field::txtBottomBlue});
}

void ColorPickers::Label15Click()
{
    pickColorValue(settings_.TransparentColor,
                   {Field::txtTransRed, Field::txtTransGreen, Field::txtTransBlue});
}

void ColorPickers::Label14Click()
{
    pickColorValue(settings_.ShadowColor,
                   {Field::txtShadRed, Field::txtShadGreen, Field::txtShadBlue});
}

void ColorPickers::pickWholeChannels(tRGB& setting, ChannelFields fields)
{
    setting.R = fieldInteger(form_, fields.red);
    setting.G = fieldInteger(form_, fields.green);
    setting.B = fieldInteger(form_, fields.blue);
    const std::optional<ColorRef> chosen = dialogs_.pickColor(packRGB(setting));
    if (!chosen)
        return;
    setting.R = redOf(*chosen);
    setting.G = greenOf(*chosen);
    setting.B = blueOf(*chosen);
    writeBack(fields, setting.R, setting.G, setting.B);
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
