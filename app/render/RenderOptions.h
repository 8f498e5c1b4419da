#pragma once

#include "RenderRequest.h"

#include <QString>
#include <QStringList>

namespace quill {

struct ParsedCommand {
    enum class Action { Render, Help, Version, UsageError };
    Action action = Action::Render;
    RenderRequest request;
    QString problem; // for UsageError: what was wrong, one line
};

// Parses the renderer's arguments (without the program name). Setting values,
// the offset's included, are kept as texts: they are converted when the
// composition needs them, with the wizard's messages. "--" ends the options;
// "-" names standard input as the picture and standard output as the cover.
// What is not understood (an unknown option, a missing value, a wrong number
// of parts) is a UsageError.
ParsedCommand parseRenderArguments(const QStringList& arguments);

QString renderUsage();

} // namespace quill
