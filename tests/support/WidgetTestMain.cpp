#include "EmbeddedFonts.h"

#include <QApplication>
#include <gtest/gtest.h>

// A GoogleTest main for suites that build widgets: a QApplication on the
// offscreen platform with the built-in fonts registered.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillbox"));
    if (!quill::registerEmbeddedFonts())
        return 2;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
