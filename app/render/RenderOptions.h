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

// Parses the renderer's arguments (without the program name). Setting values
// are kept as field texts: the composer converts them, with the wizard's messages.
ParsedCommand parseRenderArguments(const QStringList& arguments);

QString renderUsage();

} // namespace quill
