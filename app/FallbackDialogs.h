#pragma once

#include "Dialogs.h"

class QWidget;

namespace quill {

// Stand-in dialogs until the Qt file and colour dialogs are wired in: the
// failure box is the real one, the other dialogs behave as if cancelled.
class FallbackDialogs : public UserDialogs {
public:
    // The window the boxes are modal to; none until it is set.
    void setParentWindow(QWidget* window) { parent_ = window; }

    std::optional<QString> openPicture() override { return std::nullopt; }
    std::optional<QString> savePicture(const QString&) override { return std::nullopt; }
    std::optional<ColorRef> pickColor(ColorRef) override { return std::nullopt; }
    void showError(const QString& text) override;

private:
    QWidget* parent_ = nullptr;
};

} // namespace quill
