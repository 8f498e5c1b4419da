// quillbox-render: composes a cover from the command line, headless.

#include "EmbeddedFonts.h"
#include "Failure.h"
#include "Messages.h"
#include "RenderJob.h"
#include "RenderOptions.h"

#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <new>

namespace {

constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

void print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// Standard error carries only our own messages; Qt's remarks about the
// headless environment (no runtime folder and the like) are dropped.
void dropQtRemarks(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        print(stderr, message + QLatin1Char('\n'));
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(dropQtRemarks);
    // Text needs a QGuiApplication; without a display the offscreen platform serves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quillbox"));
    if (!quill::registerEmbeddedFonts()) {
        print(stderr,
              QStringLiteral("quillbox-render: the built-in Tahoma faces could not be loaded\n"));
        return ExitFailure;
    }

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const quill::ParsedCommand command = [&] {
        try {
            return quill::parseRenderArguments(arguments);
        } catch (const quill::Failure& failure) {
            quill::ParsedCommand failed;
            failed.action = quill::ParsedCommand::Action::UsageError;
            failed.problem = failure.message();
            return failed;
        }
    }();

    switch (command.action) {
    case quill::ParsedCommand::Action::Help:
        print(stdout, quill::renderUsage());
        return 0;
    case quill::ParsedCommand::Action::Version:
        print(stdout, QStringLiteral("quillbox-render %1\n").arg(QStringLiteral(QUILLBOX_VERSION)));
        return 0;
    case quill::ParsedCommand::Action::UsageError:
        print(stderr, QStringLiteral("quillbox-render: %1. Try 'quillbox-render --help'.\n")
                          .arg(command.problem));
        return ExitUsage;
    case quill::ParsedCommand::Action::Render:
        break;
    }

    try {
        quill::renderCover(command.request);
    } catch (const quill::Failure& failure) {
        print(stderr, quill::msg::withClosingDot(failure.message()) + QLatin1Char('\n'));
        return ExitFailure;
    } catch (const std::bad_alloc&) {
        print(stderr, quill::msg::withClosingDot(quill::msg::outOfMemory()) + QLatin1Char('\n'));
        return ExitFailure;
    }
    return 0;
}
