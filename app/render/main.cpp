// quillbox-render: composes a cover from the command line, headless.

#include "EmbeddedFonts.h"
#include "Failure.h"
#include "Messages.h"
#include "RenderJob.h"
#include "RenderOptions.h"
#include "SafeFileWrite.h"

#include <QGuiApplication>
#include <cstdio>
#include <new>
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

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int run(const quill::ParsedCommand& command)
{
    switch (command.action) {
    case quill::ParsedCommand::Action::Help:
        printOutput(quill::renderUsage());
        return 0;
    case quill::ParsedCommand::Action::Version:
        printOutput(QStringLiteral("quillbox-render %1\n").arg(QStringLiteral(QUILLBOX_VERSION)));
        return 0;
    case quill::ParsedCommand::Action::UsageError:
        printError(QStringLiteral("quillbox-render: %1. Try 'quillbox-render --help'.\n")
                       .arg(command.problem));
        return ExitUsage;
    case quill::ParsedCommand::Action::Render:
        quill::renderCover(command.request);
        return 0;
    }
    return ExitFailure;
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(dropQtRemarks);
    const QStringList arguments = argumentsOf(argc, argv);

    // Text needs a QGuiApplication, but no windowing system: the offscreen
    // platform serves whatever QT_QPA_PLATFORM says and whether or not there
    // is a display. Qt sees none of our arguments, so it takes none of them
    // for its own options.
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* qtArgv[] = {argv[0], platformOption, offscreen, nullptr};
    static int qtArgc = 3;
    QGuiApplication app(qtArgc, qtArgv);
    QGuiApplication::setApplicationName(QStringLiteral("Quillbox"));
    if (!quill::registerEmbeddedFonts()) {
        printError(
            QStringLiteral("quillbox-render: the built-in Tahoma faces could not be loaded\n"));
        return ExitFailure;
    }

    try {
        return run(quill::parseRenderArguments(arguments));
    } catch (const quill::Failure& failure) {
        printFailure(failure.message());
    } catch (const std::bad_alloc&) {
        printFailure(quill::msg::outOfMemory());
    }
    return ExitFailure;
}
