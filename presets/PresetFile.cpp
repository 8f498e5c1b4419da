/*
 * Ties the preset format to the disk: reading bounds the file, parses its bytes over a base look
 * and puts the file's name before a problem, while writing turns a look into bytes for the common
 * save.
 */
#include "PresetFile.h"

#include "Failure.h"
#include "FileBytes.h"
#include "FileName.h"
#include "FileNameBytes.h"
#include "Messages.h"
#include "SystemReason.h"

namespace quill {

PresetReading readPresetFile(const QString& path, const PresetLook& base)
{
    const QString full = absoluteFilePath(path);
    QByteArray bytes;
    try {
        bytes = readBoundedFile(full, MaxPresetBytes);
    } catch (const FileTooLarge&) {
        // The limit is 1 << 20 bytes, so the shift prints 1 MiB; the look returned is the base.
        return PresetReading{base, QStringLiteral("%1: larger than %2 MiB, which no preset is")
                                       .arg(shownFileName(path))
                                       .arg(MaxPresetBytes >> 20)};
    } catch (const FileReadFailed& failed) {
        throw Failure(msg::cannotOpenFile(full, systemReason(failed.error)));
    }
    PresetReading reading = readPreset(bytes, base);
    if (!reading.problem.isEmpty())
        reading.problem = shownFileName(path) + QStringLiteral(": ") + reading.problem;
    return reading;
}

SaveNotes writePresetFile(const QString& path, const PresetLook& look)
{
    return writeFileSafely(path, contentOfBytes(presetBytes(look)));
}

} // namespace quill
