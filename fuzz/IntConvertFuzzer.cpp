// libFuzzer target: the standard integer conversion on any text, against an independent reading of
// it.
#include "FuzzEntry.h"
#include "OutcomeChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quill::fuzz;
    enforce(checkIntConvert(inputBytes(data, size)));
    return 0;
}
