#pragma once

#include "RenderRequest.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quill {

struct ParsedCommand {
    enum class Action { Render, Help, Version, UsageError };
    Action action = Action::Render;
    // The settings given for every cover: its picture comes from `pictures`
    // or the manifest, its output is a pattern (OutputPattern.h).
    RenderRequest request;
    std::optional<CoverFormat> format; // --format, when given
    QStringList pictures;              // in the order given
    std::optional<QString> manifest;   // --manifest
    std::optional<int> jobs;           // --jobs
    std::optional<QString> preset;     // --preset: the look under the options
    std::optional<QString> savePreset; // --save-preset: where the look goes, nothing rendered
    // The settings that options gave, by name ("width", "top", "offset"):
    // a preset changes the others.
    QStringList settingsGiven;
    QString problem; // for UsageError: what was wrong, one line
};

// Parses the renderer's arguments (without the program name). Setting values,
// the offset's included, are kept as texts: they are converted when the
// composition needs them, with the wizard's messages. "--" ends the options;
// "-" names standard input as the picture and standard output as the cover.
// What is not understood (an unknown option, a missing value, a wrong number
// of parts) is a UsageError. The request's format follows its output's name
// unless --format is given; a name that names no format, or another one,
// leaves its format there for planCovers to refuse once the output is
// expanded. Without -o the output is defaultCoverOutput of the format asked
// for. --preset and --save-preset name files, standard input never;
// --save-preset renders nothing, so it takes no picture, manifest or
// option that says how a cover is written.
ParsedCommand parseRenderArguments(const QStringList& arguments);

// The options that set up one cover, named without their dashes as a
// manifest names them ("caption", "top", "output", "no-credit"): a Value
// takes a text, a Flag is on or off.
enum class CoverOptionKind { Value, Flag };
std::optional<CoverOptionKind> coverOptionKind(const QString& name);

// Sets a Value option as the command line does. Returns what is wrong with
// the value (a wrong number of parts, an unknown format), empty when it
// was taken. The request's format then follows its output again, unless
// `format` holds one.
QString setCoverValue(RenderRequest& request, std::optional<CoverFormat>& format,
                      const QString& name, const QString& value);
// Turns a Flag option on, as the command line does, or off again.
void setCoverFlag(RenderRequest& request, const QString& name, bool on);

// The option that sets a field, as a manifest names it ("width", "top" for
// Field::TopGreen).
QString coverOptionOf(Field field);

// The output when none is named: "cover" with the extension of `format`
// ("cover.bmp", "cover.png", "cover.jpg", "cover.webp").
QString defaultCoverOutput(CoverFormat format);

// The format a cover is written in: the one asked for, else the one its
// output's name asks for as in the window (coverFormatOfName: its
// extension's, BMP for a file name without an extension), BMP on standard
// output. None for an extension that names no format.
std::optional<CoverFormat> coverFormatFor(const QString& output,
                                          const std::optional<CoverFormat>& format);

// What is wrong with writing `output` in the format asked for at `quality`,
// with a transparent background or not: an output whose format nothing
// names, a format asked for that its extension contradicts, a quality for a
// format that takes none, or a transparent background for a format without
// alpha. Empty when nothing is.
QString coverFormatProblem(const QString& output, const std::optional<CoverFormat>& format,
                           const std::optional<int>& quality, bool transparentBackground);

QString renderUsage();

} // namespace quill
