#include "EmbeddedFonts.h"
#include "QtDialogs.h"
#include "Gradient.h"
#include "MainForm.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillbox"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillbox"));
    if (!quill::registerEmbeddedFonts()) {
        std::fputs("quillbox: the built-in Tahoma fonts could not be registered\n", stderr);
        return 1;
    }

    quill::Gradient gradient;
    quill::QtDialogs dialogs;
    quill::TMainForm window(dialogs, gradient);
    dialogs.setParentWindow(&window);
    window.showCentred();
    // Closing the window, by "Выход" or the close box, ends the loop with 0.
    return QApplication::exec();
}
