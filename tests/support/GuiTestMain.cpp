/*
 * Runs the suite under a QGuiApplication, offscreen unless QT_QPA_PLATFORM says otherwise; exits
 * with 2 when the fonts cannot be registered.
 */
#include "EmbeddedFonts.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (!quill::registerEmbeddedFonts())
        return 2;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
