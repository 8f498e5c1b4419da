#include "CoverPlan.h"

#include "Manifest.h"
#include "OutputPattern.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace quill {
namespace {

struct PlanProblem {
    QString text;
};

// The file a path names, as comparable as the system lets us make it: the
// folder's links resolved when it exists, and the file's own when it does.
QString fileKey(const QString& path)
{
    if (path == StandardStreamName)
        return path;
    const QFileInfo file(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (file.exists())
        return file.canonicalFilePath();
    const QString folder = file.absoluteDir().canonicalPath();
    return folder.isEmpty() ? file.absoluteFilePath() : folder + QLatin1Char('/') + file.fileName();
}

QList<PlannedCover> coversOnTheCommandLine(const ParsedCommand& command)
{
    PlannedCover defaults{command.request, command.format, QStringLiteral("sample")};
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

void giveEachItsOutput(QList<PlannedCover>& covers)
{
    for (qsizetype i = 0; i < covers.size(); ++i) {
        RenderRequest& request = covers[i].request;
        request.output =
            expandOutputPattern(request.output, pictureNameOf(request.picturePath), int(i + 1));
        request.format = coverFormatFor(request.output, covers[i].format);
    }
}

void checkTheCoversApart(const QList<PlannedCover>& covers)
{
    QHash<QString, qsizetype> outputs;
    QHash<QString, qsizetype> pictures;
    qsizetype readsStandardInput = -1;
    for (qsizetype i = 0; i < covers.size(); ++i) {
        const RenderRequest& request = covers[i].request;
        if (!request.picturePath)
            continue;
        if (*request.picturePath == StandardStreamName) {
            if (readsStandardInput >= 0)
                throw PlanProblem{
                    QStringLiteral(
                        "covers %1 and %2 both read standard input, which can be read once")
                        .arg(readsStandardInput + 1)
                        .arg(i + 1)};
            readsStandardInput = i;
        } else {
            pictures.insert(fileKey(*request.picturePath), i);
        }
    }
    for (qsizetype i = 0; i < covers.size(); ++i) {
        const QString key = fileKey(covers[i].request.output);
        const auto same = outputs.constFind(key);
        if (same != outputs.constEnd())
            throw PlanProblem{QStringLiteral("covers %1 and %2 would both be written to %3")
                                  .arg(*same + 1)
                                  .arg(i + 1)
                                  .arg(key)};
        outputs.insert(key, i);
        const auto picture = pictures.constFind(key);
        if (picture != pictures.constEnd() && *picture != i)
            throw PlanProblem{
                QStringLiteral("cover %1 would be written over %2, the picture of cover %3")
                    .arg(i + 1)
                    .arg(key)
                    .arg(*picture + 1)};
    }
}

} // namespace

CoverPlan planCovers(const ParsedCommand& command)
{
    CoverPlan plan;
    try {
        if (command.manifest) {
            if (!command.pictures.isEmpty())
                throw PlanProblem{
                    QStringLiteral("pictures are named in the manifest, not beside it")};
            const ManifestReading reading = readManifest(
                *command.manifest, PlannedCover{command.request, command.format, QString()});
            if (!reading.problem.isEmpty())
                throw PlanProblem{reading.problem};
            plan.covers = reading.covers;
            plan.batch = true;
        } else {
            plan.covers = coversOnTheCommandLine(command);
            plan.batch = plan.covers.size() > 1;
        }
        giveEachItsOutput(plan.covers);
        checkTheCoversApart(plan.covers);
    } catch (const PlanProblem& problem) {
        plan.covers.clear();
        plan.problem = problem.text;
    }
    return plan;
}

} // namespace quill
