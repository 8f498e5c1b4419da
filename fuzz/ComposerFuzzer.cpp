// libFuzzer target: the cover composer driven by a script of field texts,
// passes, drags and new pictures (see ComposerScript.h).
#include "ComposerScript.h"
#include "EmbeddedFonts.h"
#include "FuzzEntry.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Captions and the credit line are text: they need the application and its fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // It lives as long as the process; libFuzzer ends that with exit().
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
    if (!quill::registerEmbeddedFonts())
        quill::fuzz::enforce("the built-in fonts could not be registered");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quill::fuzz;
    enforce(checkComposerScript(inputBytes(data, size)));
    return 0;
}
