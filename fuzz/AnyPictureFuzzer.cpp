// libFuzzer target: opening a picture as the renderer does: the JPEG and bitmap attempts, then
// PNG through libspng and the other formats through Qt's readers.
#include "FuzzEntry.h"
#include "OutcomeChecks.h"

#include <QCoreApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt finds its image format plugins (GIF, ICO) through the application.
    // It lives as long as the process; libFuzzer ends that with exit().
    static QCoreApplication* app = new QCoreApplication(*argc, *argv);
    (void)app;
    // Qt's readers remark on broken files through its message handler.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quill::fuzz;
    enforce(checkAnyPictureOpener(inputBytes(data, size)));
    return 0;
}
