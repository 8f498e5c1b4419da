/*
 * Turns a JSON array into one PlannedCover per object, or into a single line of text saying what
 * is wrong. The bytes go from readManifest through readManifestBytes to coversIn, which gives each
 * object to an EntryReader of its own; that one passes option keys on to coverOptionKind,
 * setCoverFlag and setCoverValue, which the command line's parser shares code with. A
 * ManifestProblem thrown at any depth ends the whole reading, and the two public readers catch it
 * and put the file's name before its text. A Failure passes through them to the caller. Presets
 * already read are shared between the entries of one reading.
 */
#include "Manifest.h"

#include "CommandPreset.h"
#include "Failure.h"
#include "FileBytes.h"
#include "FileName.h"
#include "FileNameBytes.h"
#include "Messages.h"
#include "PictureBytes.h"
#include "PresetFile.h"
#include "RenderOptions.h"
#include "SettingJson.h"
#include "SystemReason.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace quill {
namespace {

// Its text leaves out the manifest's name, which the catching function adds.
struct ManifestProblem {
    QString text;
};

QByteArray readManifestFile(const QString& path)
{
    const QString full = absoluteFilePath(path);
    try {
        return readBoundedFile(full, MaxManifestBytes);
    } catch (const FileTooLarge&) {
        // The shift turns bytes into MiB: 16777216 >> 20 is 16.
        throw ManifestProblem{QStringLiteral("larger than %1 MiB").arg(MaxManifestBytes >> 20)};
    } catch (const FileReadFailed& failed) {
        // Not a ManifestProblem, so readManifest does not catch it: a file that cannot be read is
        // thrown to the caller, while one that is too large comes back as a problem.
        throw Failure(msg::cannotOpenFile(full, systemReason(failed.error)));
    }
}

// The folder of a name (absolute, or relative where the current folder
// cannot be named), as text that keeps its bytes.
QString folderOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    // For "/a.json" the slash is at 0 and left(0) would be empty, so the root is named outright;
    // "/w/a.json" gives "/w".
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

// "\uXXXX" for a code unit, as JSON writes it.
QString escapeOf(QChar unit)
{
    return QStringLiteral("\\u%1").arg(unit.unicode(), 4, 16, QLatin1Char('0'));
}

// What is wrong with a string's code units: a high surrogate without a low
// one after it, or a low one that is neither a pair's nor a name's byte
// (U+DC80..U+DCFF, FileNameBytes.h). Empty when nothing is.
QString surrogateProblem(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text[i];
        if (unit.isHighSurrogate()) {
            if (i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                // Steps over the low half of a good pair, so that the check below meets only low
                // surrogates that stand alone.
                ++i;
                continue;
            }
            return QStringLiteral("%1 without a low surrogate after it is no character")
                .arg(escapeOf(unit));
        }
        // A lone 0xDC41 is refused here, while 0xDC80 passes as a name's byte.
        if (unit.isLowSurrogate() && (unit.unicode() < 0xDC80 || unit.unicode() > 0xDCFF))
            return QStringLiteral("%1 is no character, and only \\udc80 to \\udcff stand for "
                                  "bytes of a name")
                .arg(escapeOf(unit));
    }
    return QString();
}

const QString PresetKey = QStringLiteral("preset");

// The presets a manifest's entries name, each read once, by its full name.
using PresetReadings = QHash<QString, PresetReading>;

// Good for one entry: read() changes cover_ step by step and returns it, so a second call would
// start from the first entry's settings.
class EntryReader {
public:
    EntryReader(const QString& folder, const PlannedCover& defaults, int number,
                PresetReadings& presets)
        : folder_(folder), cover_(defaults), number_(number), presets_(presets)
    {}

    PlannedCover read(const QJsonObject& entry)
    {
        // The entry's own keys lie over its preset, wherever it stands among them.
        const auto preset = entry.constFind(PresetKey);
        // Taken first because takePreset overwrites all the fields and both offsets; later it
        // would wipe out what the entry's own keys had set.
        if (preset != entry.constEnd())
            take(PresetKey, *preset);
        // The order of the other keys does not change the format: setCoverValue works it out again
        // after each value, from the output and format known by then.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (it.key() != PresetKey)
                take(it.key(), it.value());
        }
        return cover_;
    }

private:
    [[noreturn]] void wrong(const QString& key, const QString& problem) const
    {
        // Key and problem are filled in by one arg call, so a "%3" inside a key stays text.
        throw ManifestProblem{
            QStringLiteral("entry %1, key \"%2\": %3").arg(number_).arg(key, problem)};
    }

    QString pathText(const QString& key, const QJsonValue& value) const
    {
        if (!value.isString())
            wrong(key, QStringLiteral("a path is a string, not %1").arg(jsonTypeName(value)));
        const QString path = value.toString();
        if (path.isEmpty())
            wrong(key, QStringLiteral("a path is not empty"));
        return path;
    }

    // "-" counts as not relative, or it would be joined to the folder and no longer mean a
    // standard stream.
    static bool isRelative(const QString& path)
    {
        return path != StandardStreamName && !path.startsWith(QLatin1Char('/'));
    }

    QString pathIn(const QString& key, const QJsonValue& value) const
    {
        const QString path = pathText(key, value);
        return isRelative(path) ? pathFromFolder(folder_, path) : path;
    }

    void take(const QString& key, const QJsonValue& value)
    {
        // Qt keeps such escapes as they are; as a name's bytes they would
        // turn into "?" and name another file.
        if (value.isString()) {
            // Checked before the keys are told apart, so that pictures, presets and option values
            // all pass through it.
            const QString problem = surrogateProblem(value.toString());
            if (!problem.isEmpty())
                wrong(key, problem);
        }
        if (key == QLatin1String("picture")) {
            // The label keeps the name as the manifest writes it, for messages; only the request
            // gets the joined path.
            cover_.label = value.toString();
            cover_.request.picturePath = pathIn(key, value);
            return;
        }
        if (key == PresetKey) {
            takePreset(key, value);
            return;
        }
        const std::optional<CoverOptionKind> kind = coverOptionKind(key);
        if (!kind)
            throw ManifestProblem{
                QStringLiteral("entry %1: unknown key \"%2\"").arg(number_).arg(key)};
        if (*kind == CoverOptionKind::Flag) {
            if (!value.isBool())
                wrong(key, QStringLiteral("takes true or false, not %1").arg(jsonTypeName(value)));
            setCoverFlag(cover_.request, key, value.toBool());
            return;
        }
        QString text;
        if (key == QLatin1String("output")) {
            // Its fields are the entry's own: the folder is joined to it once
            // they are replaced, so that braces in the folder's name are its own.
            text = pathText(key, value);
            // Set in both cases, so that an absolute output or "-" also clears a folder that came
            // with the defaults.
            cover_.outputFolder = isRelative(text) ? folder_ : QString();
        } else if (const std::optional<QString> setting = settingTextOfJson(value)) {
            text = *setting;
        } else {
            wrong(key,
                  QStringLiteral("takes a string or a number, not %1").arg(jsonTypeName(value)));
        }
        // The same parser as the command line's, so a value has the same limits in both; its
        // problem comes back as text and gets the entry and key added here.
        const QString problem = setCoverValue(cover_.request, cover_.format, key, text);
        if (!problem.isEmpty())
            wrong(key, problem);
    }

    // Every entry starts from the same defaults, so a preset read once reads
    // the same for each entry that names it.
    void takePreset(const QString& key, const QJsonValue& value)
    {
        // Looks at the text as written, since pathIn alone would let "-" through as a path.
        if (pathText(key, value) == StandardStreamName)
            wrong(key, QStringLiteral("a preset is a file, not standard input"));
        const QString path = pathIn(key, value);
        auto reading = presets_.constFind(path);
        // The reading starts from the look the cover has now. That is still the defaults' look,
        // because read() takes the preset before any other key; the shared result depends on that
        // order.
        if (reading == presets_.constEnd())
            reading = presets_.insert(path, readPresetFile(path, lookOfRequest(cover_.request)));
        if (!reading->problem.isEmpty())
            wrong(key, reading->problem);
        // Only the look is taken over: output, format, quality and the credit line stay as the
        // defaults have them.
        cover_.request.fields = reading->look.fields;
        cover_.request.offsetX = reading->look.offsetX;
        cover_.request.offsetY = reading->look.offsetY;
        cover_.preset = path;
    }

    const QString folder_;
    PlannedCover cover_;
    int number_;
    // Owned by coversIn and shared by its readers, so it must outlive each of them.
    PresetReadings& presets_;
};

// All or nothing: the first problem throws and the covers gathered so far are dropped. An empty
// array is no problem and gives an empty list.
QList<PlannedCover> coversIn(const QByteArray& bytes, const QString& folder,
                             const PlannedCover& defaults)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw ManifestProblem{jsonPosition(bytes, error.offset) + QStringLiteral(": ") +
                              error.errorString()};
    if (!document.isArray())
        throw ManifestProblem{QStringLiteral("not a JSON array of objects, one per cover")};
    const QJsonArray entries = document.array();
    QList<PlannedCover> covers;
    PresetReadings presets;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const int number = int(i + 1);
        if (!entries[i].isObject())
            throw ManifestProblem{QStringLiteral("entry %1 is %2, not an object")
                                      .arg(number)
                                      .arg(jsonTypeName(entries[i]))};
        PlannedCover cover = defaults;
        // A picture in the defaults is not inherited: an entry without "picture" gets the sample,
        // and its label says so.
        cover.request.picturePath.reset();
        cover.label = QStringLiteral("sample");
        covers << EntryReader(folder, cover, number, presets).read(entries[i].toObject());
    }
    return covers;
}

} // namespace

QString pathFromFolder(const QString& folder, const QString& path)
{
    return absoluteFilePath(folder + QLatin1Char('/') + path);
}

ManifestReading readManifest(const QString& path, const PlannedCover& defaults)
{
    QByteArray bytes;
    try {
        bytes = readManifestFile(path);
    } catch (const ManifestProblem& problem) {
        return ManifestReading{{}, shownFileName(path) + QStringLiteral(": ") + problem.text};
    }
    return readManifestBytes(bytes, path, defaults);
}

ManifestReading readManifestBytes(const QByteArray& bytes, const QString& path,
                                  const PlannedCover& defaults)
{
    ManifestReading reading;
    try {
        // The path is made absolute first, so that folderOf finds the manifest's real folder even
        // for a bare "a.json".
        reading.covers = coversIn(bytes, folderOf(absoluteFilePath(path)), defaults);
    } catch (const ManifestProblem& problem) {
        // The throw came before the assignment, so covers is empty whenever problem is set.
        reading.problem = shownFileName(path) + QStringLiteral(": ") + problem.text;
    }
    return reading;
}

} // namespace quill
