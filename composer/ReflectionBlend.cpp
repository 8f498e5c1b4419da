#include "ReflectionBlend.h"

#include "Arith.h"

namespace quill {

uint8_t reflectionChannel(int32_t source, int32_t background, int32_t step, int32_t length)
{
    const int32_t n = wrapAdd(wrapMul(source, wrapSub(length, step)), wrapMul(background, step));
    return uint8_t(uint32_t(truncDiv(n, length)));
}

void buildReflectionBlend(uint8_t table[256], int32_t background, int32_t step, int32_t length)
{
    // n steps by the source weight from s to s + 1, wrapping as the products do.
    const uint32_t weight = uint32_t(wrapSub(length, step));
    uint32_t n = uint32_t(wrapMul(background, step));
    for (int s = 0; s < 256; ++s, n += weight)
        table[s] = uint8_t(uint32_t(truncDiv(int32_t(n), length)));
}

} // namespace quill
