#pragma once

#include "Color.h"
#include "Fields.h"
#include "Settings.h"

namespace quill {

class MainWindow;
class UserDialogs;

// The four colour labels. Each reads its three fields into its setting, opens
// the colour dialog at the setting's colour and, on OK, stores the chosen
// colour and writes it back into the fields as decimal texts. A cancel stops
// after the read: the setting holds what the fields said and the fields keep
// what was typed. A field that is not an integer fails before the dialog
// opens, with the channels read before it already stored. Picking neither
// recomposes the cover nor redraws the preview.
class ColorPickers {
public:
    ColorPickers(MainWindow& window, CoverSettings& settings, UserDialogs& dialogs);

    // topColor and bottomColor keep whole integers per channel; the dialog
    // starts at their low 8 bits.
    void pickTopColor();
    void pickBottomColor();
    // transparentColor and shadowColor keep the low 8 bits in bytes 0, 1, 2;
    // the dialog starts at all four bytes and OK stores all four.
    void pickTransparentColor();
    void pickShadowColor();

private:
    void pickWholeChannels(Rgb& setting, ColorFields fields);
    void pickColorValue(ColorValue& setting, ColorFields fields);
    void writeBack(ColorFields fields, int red, int green, int blue);

    MainWindow& window_;
    CoverSettings& settings_;
    UserDialogs& dialogs_;
};

} // namespace quill
