#include "CloseOnSignals.h"
#include "DialogMemory.h"
#include "EmbeddedFonts.h"
#include "FileNameBytes.h"
#include "FontconfigWarmup.h"
#include "QtDialogs.h"
#include "QtRussian.h"
#include "StandardStreams.h"
#include "StartupPicture.h"
#include "WelcomePicture.h"
#include "WizardRun.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    quill::openClosedStandardStreams();
    // Work that needs no application object runs beside Qt's start.
    quill::startDecodingWelcomePicture();
    quill::FontconfigWarmup fontconfig;
    QApplication app(argc, argv);
    fontconfig.wait();
    QApplication::setApplicationName(QStringLiteral("Quillbox"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillbox"));
    QGuiApplication::setDesktopFileName(QStringLiteral(QUILLBOX_APP_ID));
    if (!quill::registerEmbeddedFonts()) {
        std::fputs("quillbox: the built-in Tahoma fonts could not be registered\n", stderr);
        return 1;
    }
    // The whole window speaks Russian, Qt's own dialogs included.
    if (!quill::installQtRussian())
        std::fputs("quillbox: Qt's Russian translation (qtbase_ru.qm) was not found; Qt's own "
                   "dialog texts stay in English\n",
                   stderr);

    // The dialogs outlive the run; they are modal to the window once it exists.
    quill::QtDialogs dialogs;
    quill::WizardRun run(dialogs);
    dialogs.setParentWindow(&run.window());
    // Ending signals close the window from here on, so that the run's folder
    // for what Qt's dialogs remember, made now, is always removed at the end.
    quill::closeOnTerminationSignals(run.window());
    quill::keepDialogMemoryForThisRun();
    run.window().showCentred();
    // QApplication has taken its own options out of argv. Names are the
    // system's bytes, also where they are not UTF-8.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << quill::fileNameFromBytes(argv[i]);
    quill::openPictureNamedIn(arguments, run);
    // Closing the window, by "Выход" or the close box, ends the loop with 0.
    return QApplication::exec();
}
