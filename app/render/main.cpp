// quillbox-render: composes a cover from the command line, headless.

#include "BatchProgress.h"
#include "BatchRun.h"
#include "CommandPreset.h"
#include "CoverPlan.h"
#include "EmbeddedFonts.h"
#include "ExitSignals.h"
#include "Failure.h"
#include "FileNameBytes.h"
#include "Messages.h"
#include "RenderJob.h"
#include "RenderOptions.h"
#include "SafeFileWrite.h"
#include "StandardStreams.h"

#include <QGuiApplication>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <future>
#include <memory>
#include <unistd.h>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

void printError(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}

void printFailure(const QString& message)
{
    printError(quill::msg::withClosingDot(message) + QLatin1Char('\n'));
}

// What a cover that was written has to tell besides: a line each.
void printNotes(const quill::SaveNotes& notes)
{
    for (const QString& note : notes)
        printError(quill::msg::withClosingDot(note) + QLatin1Char('\n'));
}

// Standard output carries what was asked for, through the same writer as a
// cover on standard output, so that a failed write is a failure too.
void printOutput(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    quill::writeToDescriptor(
        STDOUT_FILENO, [&](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

// Standard error carries only our own messages; Qt's remarks about the
// headless environment (no runtime folder and the like) are dropped.
void dropQtRemarks(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        printError(message + QLatin1Char('\n'));
}

// Arguments keep their bytes, so that any name the system holds names its file.
QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << quill::fileNameFromBytes(argv[i]);
    return arguments;
}

int usageError(const QString& problem)
{
    printError(quill::msg::renderUsageError(problem) + QLatin1Char('\n'));
    return ExitUsage;
}

// Text needs a QGuiApplication, but no windowing system: the offscreen
// platform serves whatever QT_QPA_PLATFORM says and whether or not there is
// a display. Qt sees none of our arguments, so it takes none of them for its
// own options.
std::unique_ptr<QGuiApplication> startQt(char* programName)
{
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* qtArgv[] = {programName, platformOption, offscreen, nullptr};
    static int qtArgc = 3;
    auto app = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    QGuiApplication::setApplicationName(QStringLiteral("Quillbox"));
    return app;
}

bool registerFonts()
{
    if (quill::registerEmbeddedFonts())
        return true;
    printError(quill::msg::renderFontsNotLoaded() + QLatin1Char('\n'));
    return false;
}

// One cover, its failure the process's. A cover without a caption needs no
// GUI application at all. Otherwise Qt's start-up takes about as long as
// decoding a large photo and needs none of it, so the picture is opened on a
// thread of its own meanwhile; only a picture for Qt's readers waits for Qt.
int renderSingle(const quill::RenderRequest& request, char* programName)
{
    if (!request.needsFonts()) {
        printNotes(quill::composeAndWriteCover(request, quill::openRequestedPicture(request)));
        return 0;
    }
    std::promise<void> qtStarted;
    const std::shared_future<void> qtReady = qtStarted.get_future().share();
    // Opened right here, when no thread can be had.
    std::future<quill::Surface> picture =
        std::async(std::launch::async | std::launch::deferred, [&request, qtReady] {
            return quill::openRequestedPicture(request, [qtReady] { qtReady.wait(); });
        });
    std::unique_ptr<QGuiApplication> app;
    bool fonts = false;
    try {
        app = startQt(programName);
        fonts = registerFonts();
    } catch (...) {
        qtStarted.set_value(); // the picture's thread must not wait for ever
        throw;
    }
    qtStarted.set_value();
    if (!fonts)
        return ExitFailure;
    printNotes(quill::composeAndWriteCover(request, picture.get()));
    return 0;
}

// Several covers: each failure is reported and the others go on. Qt is
// started, as for a single cover, only when some cover has a caption.
int renderBatch(const quill::CoverPlan& plan, int jobs, char* programName)
{
    std::unique_ptr<QGuiApplication> app;
    const auto needsFonts = [](const quill::PlannedCover& cover) {
        return cover.request.needsFonts();
    };
    if (std::any_of(plan.covers.begin(), plan.covers.end(), needsFonts)) {
        app = startQt(programName);
        if (!registerFonts())
            return ExitFailure;
    }
    // A pipe whose reader has gone is a failed write of one cover, never the
    // end of the run. Set once for all jobs: each writer's own setting and
    // restoring of it would race with the others'.
    std::signal(SIGPIPE, SIG_IGN);
    quill::BatchProgress progress(int(plan.covers.size()), STDERR_FILENO);
    {
        const quill::ExitSignalReport summaryOnSignal([&progress] { progress.finish(); });
        quill::renderCovers(plan.covers, jobs, progress);
    }
    progress.finish();
    return progress.failed() > 0 ? ExitFailure : 0;
}

int run(const quill::ParsedCommand& command, char* programName)
{
    switch (command.action) {
    case quill::ParsedCommand::Action::Help:
        printOutput(quill::renderUsage());
        return 0;
    case quill::ParsedCommand::Action::Version:
        printOutput(QStringLiteral("quillbox-render %1\n").arg(QStringLiteral(QUILLBOX_VERSION)));
        return 0;
    case quill::ParsedCommand::Action::UsageError:
        return usageError(command.problem);
    case quill::ParsedCommand::Action::Render:
        break;
    }
    if (command.savePreset) {
        const quill::PresetPlan preset = quill::planPresetSave(command);
        if (!preset.problem.isEmpty())
            return usageError(preset.problem);
        printNotes(quill::writeCommandPreset(*command.savePreset, preset.look));
        return 0;
    }
    // Everything that can be wrong between the covers is found before any is rendered.
    const quill::CoverPlan plan = quill::planCovers(command);
    if (!plan.problem.isEmpty())
        return usageError(plan.problem);
    if (plan.batch)
        return renderBatch(plan, command.jobs.value_or(quill::defaultJobCount()), programName);
    return renderSingle(plan.covers.front().request, programName);
}

} // namespace

int main(int argc, char** argv)
{
    quill::openClosedStandardStreams();
    const quill::ExitSignalWatch exitSignals;
    qInstallMessageHandler(dropQtRemarks);
    try {
        return run(quill::parseRenderArguments(argumentsOf(argc, argv)), argv[0]);
    } catch (...) {
        printFailure(quill::currentFailureMessage());
    }
    return ExitFailure;
}
