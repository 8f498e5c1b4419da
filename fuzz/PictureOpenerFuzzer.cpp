// libFuzzer target: opening a picture from any file contents: the JPEG attempt, then the bitmap
// attempt.
#include "FuzzEntry.h"
#include "OutcomeChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quill::fuzz;
    enforce(checkPictureOpener(inputBytes(data, size)));
    return 0;
}
