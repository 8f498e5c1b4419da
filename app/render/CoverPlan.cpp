/*
 * Turns a parsed command line into the covers to render or the look to save as a preset, or else
 * into the text of the first problem found. The preset is merged first, then the covers are built
 * from the manifest or the pictures, then their outputs and formats are settled, and the checks
 * come last. Helpers throw PlanProblem to leave at once; the two public functions catch it and put
 * its text in the plan. Files are compared by lists of identity keys, where one shared key means
 * the same file.
 */
#include "CoverPlan.h"

#include "CommandPreset.h"
#include "FileName.h"
#include "FileNameBytes.h"
#include "Manifest.h"
#include "OutputFolders.h"
#include "OutputPattern.h"
#include "SameFile.h"
#include "SettingCheck.h"

#include <QHash>
#include <unistd.h>

namespace quill {
namespace {

// Thrown by the checks below and caught by planCovers and planPresetSave. A Failure is not caught
// with it and passes on to their caller.
struct PlanProblem {
    QString text;
};

QString shownPath(const QString& path)
{
    return shownFileName(absoluteFilePath(path));
}

// Unlike shownPath it follows links, so that two names leading to one file can read alike in a
// message.
QString shownLinkedPath(const QString& path)
{
    return shownFileName(fileNameFromBytes(linkedFileName(fileNameBytes(absoluteFilePath(path)))));
}

// With no picture there is still one cover, labelled "sample"; otherwise each picture gets a copy
// of the same defaults, with its own name as the label.
QList<PlannedCover> coversOnTheCommandLine(const ParsedCommand& command,
                                           const RenderRequest& request)
{
    PlannedCover defaults{request, command.format, QStringLiteral("sample"), QString(), {}};
    // A plain name such as cover.bmp would be the output of every picture; one picture alone needs
    // no placeholder.
    if (command.pictures.size() > 1 && !holdsCoverPlaceholder(command.request.output))
        throw PlanProblem{QStringLiteral(
            "with several pictures the output must hold {name} or {index}, as in -o {name}.bmp")};
    if (command.pictures.isEmpty())
        return {defaults};
    QList<PlannedCover> covers;
    for (const QString& picture : command.pictures) {
        PlannedCover cover = defaults;
        cover.request.picturePath = picture;
        cover.label = picture;
        covers << cover;
    }
    return covers;
}

// Each output expanded and written in the format it names; an output that
// names none, a quality its format cannot use or a transparent background in
// a format without alpha stops the run.
void giveEachItsOutput(QList<PlannedCover>& covers, const std::optional<QString>& manifest)
{
    for (qsizetype i = 0; i < covers.size(); ++i) {
        RenderRequest& request = covers[i].request;
        // Counted from 1, as in the messages: the cover at i = 2 is expanded with 3.
        request.output =
            expandOutputPattern(request.output, pictureNameOf(request.picturePath), int(i + 1));
        if (!covers[i].outputFolder.isEmpty())
            request.output = pathFromFolder(covers[i].outputFolder, request.output);
        const QString problem = coverFormatProblem(request.output, covers[i].format,
                                                   request.quality, request.transparentBackground);
        if (!problem.isEmpty())
            throw PlanProblem{
                manifest ? QStringLiteral("%1: %2: %3")
                               .arg(shownFileName(*manifest), coverTitle(i, covers[i]), problem)
                         : problem};
        // The optional can be read because an output that gives no format was refused above.
        request.format = *coverFormatFor(request.output, covers[i].format);
    }
}

// A value that would fail a cover stops the run before any is rendered. A
// single cover is left to fail as the wizard would, with its plain message.
void checkTheSettings(const CoverPlan& plan, const ParsedCommand& command)
{
    if (command.manifest) {
        // Entries may differ in their settings, so each is checked until the first problem.
        for (qsizetype i = 0; i < plan.covers.size(); ++i) {
            const std::optional<SettingProblem> problem = settingProblem(plan.covers[i].request);
            if (problem)
                throw PlanProblem{QStringLiteral("%1: %2, key \"%3\": %4")
                                      .arg(shownFileName(*command.manifest),
                                           coverTitle(i, plan.covers[i]), problem->option,
                                           problem->message)};
        }
    } else if (plan.batch) {
        // One set of options for every cover.
        const std::optional<SettingProblem> problem = settingProblem(plan.covers.front().request);
        if (problem)
            throw PlanProblem{
                QStringLiteral("option --%1: %2").arg(problem->option, problem->message)};
    }
}

// Remembers the first cover that reads "-", with -1 for none so far; a second one stops the plan.
// Readers at indexes 0 and 2 are reported as covers 1 and 3.
void checkStandardInputIsReadOnce(const QList<PlannedCover>& covers)
{
    qsizetype readsStandardInput = -1;
    for (qsizetype i = 0; i < covers.size(); ++i) {
        const std::optional<QString>& picture = covers[i].request.picturePath;
        if (!picture || *picture != StandardStreamName)
            continue;
        if (readsStandardInput >= 0)
            throw PlanProblem{
                QStringLiteral("covers %1 and %2 both read standard input, which can be read once")
                    .arg(readsStandardInput + 1)
                    .arg(i + 1)};
        readsStandardInput = i;
    }
}

// The first cover in `files` that one of `keys` names, or -1.
qsizetype coverNamedBy(const QList<QByteArray>& keys, const QHash<QByteArray, qsizetype>& files)
{
    // A file can have several keys; one match is enough, and the first key that matches decides
    // which cover is named.
    for (const QByteArray& key : keys) {
        const auto found = files.constFind(key);
        if (found != files.constEnd())
            return *found;
    }
    return -1;
}

// A key already there keeps its cover, so a file shared by several covers is reported under the
// first of them.
void noteFile(const QList<QByteArray>& keys, qsizetype cover, QHash<QByteArray, qsizetype>& files)
{
    for (const QByteArray& key : keys) {
        if (!files.contains(key))
            files.insert(key, cover);
    }
}

// The file behind a standard stream as the system names it.
QString shownStreamFile(int fd)
{
    return shownLinkedPath(QStringLiteral("/proc/self/fd/%1").arg(fd));
}

QString shownPicture(const QString& picture)
{
    return picture == StandardStreamName ? shownStreamFile(STDIN_FILENO) : shownPath(picture);
}

QString shownOutput(const QString& output)
{
    return output == StandardStreamName ? QStringLiteral("standard output") : shownPath(output);
}

// "over FILE" when the output names the file itself, else "to OUTPUT, which is FILE".
QString writtenOver(const QString& output, const QString& file)
{
    if (output == file)
        return QStringLiteral("over ") + file;
    return QStringLiteral("to %1, which is %2").arg(output, file);
}

// The keys of a file the run reads, if it names one.
QList<QByteArray> identityKeysOf(const std::optional<QString>& path)
{
    // No path gives no keys, which match nothing, so the checks need no case of their own for a
    // missing manifest or preset.
    return path ? fileIdentityKeys(*path) : QList<QByteArray>();
}

// The keys of the file a run writes to: standard output counts as the file
// behind it.
QList<QByteArray> outputIdentityKeys(const QString& output)
{
    return output == StandardStreamName ? descriptorIdentityKeys(STDOUT_FILENO)
                                        : fileIdentityKeys(output);
}

// No cover may replace a file the run reads (a picture, its own included,
// standard input when it is a file, the manifest or a preset) nor another
// cover, by whatever name: compared by the files' identities (SameFile.h),
// standard output by the file it writes to.
void checkTheCoversApart(const QList<PlannedCover>& covers, const std::optional<QString>& manifest,
                         const std::optional<QString>& preset)
{
    checkStandardInputIsReadOnce(covers);
    const QList<QByteArray> manifestKeys = identityKeysOf(manifest);
    const QList<QByteArray> presetKeys = identityKeysOf(preset);
    // Presets and pictures of all covers are gathered before any output is checked, because an
    // early cover may write over a file that a later one reads.
    QHash<QByteArray, qsizetype> entryPresets;
    for (qsizetype i = 0; i < covers.size(); ++i)
        noteFile(identityKeysOf(covers[i].preset), i, entryPresets);
    // Each cover's own picture keys are kept beside the shared table, which remembers just the
    // first reader of a file. If covers 1 and 2 both read a.png and cover 2 would write over it,
    // the table alone would name cover 1; its own list gives "its own picture".
    QList<QList<QByteArray>> pictureKeys(covers.size());
    QHash<QByteArray, qsizetype> pictures;
    for (qsizetype i = 0; i < covers.size(); ++i) {
        const std::optional<QString>& picture = covers[i].request.picturePath;
        if (!picture)
            continue;
        pictureKeys[i] = *picture == StandardStreamName ? descriptorIdentityKeys(STDIN_FILENO)
                                                        : fileIdentityKeys(*picture);
        noteFile(pictureKeys[i], i, pictures);
    }
    QHash<QByteArray, qsizetype> outputs;
    for (qsizetype i = 0; i < covers.size(); ++i) {
        const RenderRequest& request = covers[i].request;
        const QString cover = covers.size() == 1 && !manifest
                                  ? QStringLiteral("the cover")
                                  : QStringLiteral("cover %1").arg(i + 1);
        const bool toStandardOutput = request.output == StandardStreamName;
        if (toStandardOutput) {
            // The name "-" itself serves as the key, so two covers sent to standard output clash
            // whatever the descriptor leads to.
            const QList<QByteArray> keys{StandardStreamName.toUtf8()};
            const qsizetype same = coverNamedBy(keys, outputs);
            if (same >= 0)
                throw PlanProblem{QStringLiteral("covers %1 and %2 would both be written to %3")
                                      .arg(same + 1)
                                      .arg(i + 1)
                                      .arg(StandardStreamName)};
            noteFile(keys, i, outputs);
        }
        // Standard output written over a file the run reads counts as that file.
        const QList<QByteArray> keys = outputIdentityKeys(request.output);
        // Files the run reads are compared first, then the outputs of earlier covers; the first
        // match decides the message.
        if (sharesIdentityKey(keys, manifestKeys))
            throw PlanProblem{
                QStringLiteral("%1 would be written %2, the manifest")
                    .arg(cover, writtenOver(shownOutput(request.output), shownPath(*manifest)))};
        if (sharesIdentityKey(keys, presetKeys))
            throw PlanProblem{
                QStringLiteral("%1 would be written %2, the preset")
                    .arg(cover, writtenOver(shownOutput(request.output), shownPath(*preset)))};
        const qsizetype presetOf = coverNamedBy(keys, entryPresets);
        if (presetOf >= 0)
            throw PlanProblem{QStringLiteral("%1 would be written %2, the preset of cover %3")
                                  .arg(cover, writtenOver(shownOutput(request.output),
                                                          shownPath(*covers[presetOf].preset)))
                                  .arg(presetOf + 1)};
        if (sharesIdentityKey(keys, pictureKeys[i]))
            throw PlanProblem{QStringLiteral("%1 would be written %2, its own picture")
                                  .arg(cover, writtenOver(shownOutput(request.output),
                                                          shownPicture(*request.picturePath)))};
        // The cover's own picture was ruled out above, so a match belongs to another cover.
        const qsizetype picture = coverNamedBy(keys, pictures);
        if (picture >= 0)
            throw PlanProblem{
                QStringLiteral("%1 would be written %2, the picture of cover %3")
                    .arg(cover, writtenOver(shownOutput(request.output),
                                            shownPicture(*covers[picture].request.picturePath)))
                    .arg(picture + 1)};
        // The table holds just the covers before this one, so the later of two covers finds the
        // clash.
        const qsizetype same = coverNamedBy(keys, outputs);
        if (same >= 0) {
            // Names that agree once links are followed are shown once; others are both shown as
            // absolute paths, links left in. Indexes 0 and 3 that both lead to /tmp/a.bmp give
            // "covers 1 and 4 would both be written to /tmp/a.bmp".
            const QString output = shownLinkedPath(request.output);
            const QString other = shownLinkedPath(covers[same].request.output);
            throw PlanProblem{
                output == other
                    ? QStringLiteral("covers %1 and %2 would both be written to %3")
                          .arg(same + 1)
                          .arg(i + 1)
                          .arg(output)
                    : QStringLiteral(
                          "covers %1 and %2 would both be written to one file, %3 and %4")
                          .arg(same + 1)
                          .arg(i + 1)
                          .arg(shownPath(covers[same].request.output), shownPath(request.output))};
        }
        // Entered after the lookup, or the cover would find its own keys and clash with itself.
        noteFile(keys, i, outputs);
    }
}

// The command line's settings, its preset under its options.
RenderRequest requestWithPreset(const ParsedCommand& command)
{
    RenderRequest request = command.request;
    const QString problem = takeCommandPreset(request, command);
    if (!problem.isEmpty())
        throw PlanProblem{problem};
    return request;
}

} // namespace

CoverPlan planCovers(const ParsedCommand& command)
{
    CoverPlan plan;
    try {
        if (command.manifest && !command.pictures.isEmpty())
            throw PlanProblem{QStringLiteral("pictures are named in the manifest, not beside it")};
        const RenderRequest request = requestWithPreset(command);
        if (command.manifest) {
            const ManifestReading reading = readManifest(
                *command.manifest, PlannedCover{request, command.format, QString(), QString(), {}});
            if (!reading.problem.isEmpty())
                throw PlanProblem{reading.problem};
            plan.covers = reading.covers;
            // A manifest makes a batch even with a single entry, while pictures on the command
            // line need at least two.
            plan.batch = true;
        } else {
            plan.covers = coversOnTheCommandLine(command, request);
            plan.batch = plan.covers.size() > 1;
        }
        // Outputs can be compared only as real names, so the patterns are expanded first:
        // {name}.bmp is one text for several covers but can mean different files.
        giveEachItsOutput(plan.covers, command.manifest);
        checkTheSettings(plan, command);
        checkTheCoversApart(plan.covers, command.manifest, command.preset);
        // Every cover would fail alone, after all of them were made. A single
        // cover fails as the wizard's save does.
        if (plan.batch) {
            const QString problem = outputFolderProblem(plan.covers);
            if (!problem.isEmpty())
                throw PlanProblem{problem};
        }
    } catch (const PlanProblem& problem) {
        // The list may be filled but refused, or lack some of its outputs; it is emptied so that
        // none of it can be rendered. `batch` keeps the value it had.
        plan.covers.clear();
        plan.problem = problem.text;
    }
    return plan;
}

PresetPlan planPresetSave(const ParsedCommand& command)
{
    PresetPlan plan;
    try {
        const RenderRequest request = requestWithPreset(command);
        if (const std::optional<SettingProblem> problem = settingProblem(request))
            throw PlanProblem{
                QStringLiteral("option --%1: %2").arg(problem->option, problem->message)};
        // Needs --save-preset to have been given, as the optional is read without a test.
        const QString output = *command.savePreset;
        // Without --preset the second list is empty and nothing matches, so *command.preset is
        // read just when it is set.
        if (sharesIdentityKey(outputIdentityKeys(output), identityKeysOf(command.preset)))
            throw PlanProblem{
                QStringLiteral("the preset would be written %1, the preset it is read from")
                    .arg(writtenOver(shownOutput(output), shownPath(*command.preset)))};
        // Taken after the checks: on a problem the look keeps its default.
        plan.look = lookOfRequest(request);
    } catch (const PlanProblem& problem) {
        plan.problem = problem.text;
    }
    return plan;
}

} // namespace quill
