// libFuzzer target: the preset reader on any bytes. A preset it takes is
// written again and read back to the same bytes; one it refuses leaves the
// look it was read over whole.
#include "FuzzEntry.h"
#include "Preset.h"

namespace {

bool sameLook(const quill::PresetLook& a, const quill::PresetLook& b)
{
    for (int i = 0; i < quill::FieldCount; ++i) {
        if (a.fields.fieldText(quill::Field(i)) != b.fields.fieldText(quill::Field(i)))
            return false;
    }
    return a.offsetX == b.offsetX && a.offsetY == b.offsetY;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quill;
    using namespace quill::fuzz;
    const PresetLook base;
    const PresetReading reading = readPreset(inputBytes(data, size), base);
    if (!reading.problem.isEmpty()) {
        enforce(sameLook(reading.look, base) ? "" : "a refused preset changed the look");
        return 0;
    }
    // Whatever was taken converts: writing it throws nothing, and what is
    // written reads back as it writes again.
    const QByteArray written = presetBytes(reading.look);
    const PresetReading again = readPreset(written, base);
    enforce(again.problem.isEmpty() ? "" : "a written preset is refused");
    enforce(presetBytes(again.look) == written ? "" : "a written preset reads back otherwise");
    return 0;
}
