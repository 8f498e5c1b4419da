// libFuzzer target: the BMP reader on any bytes.
#include "FuzzEntry.h"
#include "OutcomeChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quill::fuzz;
    enforce(checkBmpReader(inputBytes(data, size)));
    return 0;
}
