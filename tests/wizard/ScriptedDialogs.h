#pragma once

#include "Dialogs.h"

#include <QStringList>

// Dialogs that answer from a script and record the failure boxes shown.
class ScriptedDialogs : public quill::UserDialogs {
public:
    std::optional<QString> openPicture() override { return openAnswer; }
    std::optional<QString> savePicture(const QString&) override { return saveAnswer; }
    std::optional<quill::ColorRef> pickColor(quill::ColorRef) override { return colorAnswer; }
    void showError(const QString& text) override { errors << text; }

    std::optional<QString> openAnswer;
    std::optional<QString> saveAnswer;
    std::optional<quill::ColorRef> colorAnswer;
    QStringList errors;
};
