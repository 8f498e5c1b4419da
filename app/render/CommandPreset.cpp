/*
 * Lays a preset's values under the options of a command line, and writes a look out as a preset.
 * The request is changed only after the preset was read without a problem, so a refused preset
 * leaves it as it was.
 */
#include "CommandPreset.h"

#include "PresetFile.h"
#include "SettingKeys.h"

#include <unistd.h>

namespace quill {

PresetLook lookOfRequest(const RenderRequest& request)
{
    return PresetLook{request.fields, request.offsetX, request.offsetY};
}

QString takeCommandPreset(RenderRequest& request, const ParsedCommand& command)
{
    if (!command.preset)
        return QString();
    // Reading starts from the request's own look: keys the preset does not name keep those values,
    // so the copying below need not ask which were named.
    const PresetReading reading = readPresetFile(*command.preset, lookOfRequest(request));
    if (!reading.problem.isEmpty())
        return reading.problem;
    for (const SettingKey& key : settingKeys()) {
        if (command.settingsGiven.contains(QLatin1String(key.name)))
            continue;
        for (const Field field : key.heldFields())
            request.fields.set(field, reading.look.fields.fieldText(field));
    }
    if (!command.settingsGiven.contains(QLatin1String(PresetOffsetKey))) {
        request.offsetX = reading.look.offsetX;
        request.offsetY = reading.look.offsetY;
    }
    return QString();
}

SaveNotes writeCommandPreset(const QString& path, const PresetLook& look)
{
    if (path != StandardStreamName)
        return writePresetFile(path, look);
    const QByteArray bytes = presetBytes(look);
    // A short write counts as a failed one.
    writeToDescriptor(STDOUT_FILENO,
                      [&](QIODevice& device) { return device.write(bytes) == bytes.size(); });
    return SaveNotes();
}

} // namespace quill
