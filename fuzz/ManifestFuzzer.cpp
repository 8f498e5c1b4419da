// libFuzzer target: the renderer's manifest reader on any bytes, and the
// check of every cover it reads that runs before anything is rendered.
#include "Failure.h"
#include "FuzzEntry.h"
#include "Manifest.h"
#include "SettingCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quill;
    using namespace quill::fuzz;
    const QString path = QStringLiteral("/fuzz/m.json");
    ManifestReading reading;
    try {
        reading = readManifestBytes(inputBytes(data, size), path, PlannedCover{});
    } catch (const Failure& failure) {
        // A preset that an entry names and that is not there, or no file.
        enforce(failure.message().startsWith(QStringLiteral("Cannot open file \""))
                    ? ""
                    : "a failure other than a preset that cannot be opened");
        return 0;
    }
    if (!reading.problem.isEmpty()) {
        enforce(reading.covers.isEmpty() ? "" : "covers read beside a problem");
        enforce(reading.problem.startsWith(path + QStringLiteral(": "))
                    ? ""
                    : "a problem that does not name the manifest");
        return 0;
    }
    for (const PlannedCover& cover : reading.covers) {
        enforce(cover.request.output.isEmpty() ? "a cover with no output" : "");
        const std::optional<SettingProblem> problem = settingProblem(cover.request);
        enforce(!problem || !problem->option.isEmpty() ? ""
                                                       : "a setting problem that names no option");
    }
    return 0;
}
