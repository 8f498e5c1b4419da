/*
 * Prepares the Qt platform through the environment, then registers fonts before running
 * benchmarks, so that text is drawn with the built-in faces.
 */
#include "BenchMain.h"

#include "EmbeddedFonts.h"

#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace quill {

void chooseOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

int runRegisteredBenchmarks(int argc, char** argv)
{
    if (!registerEmbeddedFonts()) {
        std::fprintf(stderr, "%s: the built-in fonts could not be registered\n", argv[0]);
        return 1;
    }
    // Removes the flags it recognises, so the next check sees only leftovers.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace quill
