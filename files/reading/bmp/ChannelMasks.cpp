/*
 * Builds the three channel masks, from the file's values or from fixed defaults, which pass
 * through the same checks. makeChannelMasks tests the masks together, then channelFrom derives
 * each one's shift and width.
 */
#include "ChannelMasks.h"

#include "BmpRefusal.h"

#include <bit>

namespace quill::bmp {
namespace {

ChannelMask channelFrom(uint32_t mask)
{
    ChannelMask channel;
    channel.mask = mask;
    if (mask == 0)
        return channel;
    channel.shift = uint32_t(std::countr_zero(mask));
    channel.bits = uint32_t(std::popcount(mask));
    // Contiguous exactly when the bits above the lowest set bit form one run.
    const uint32_t run = mask >> channel.shift;
    // Adding 1 to an unbroken run carries past all its bits. 0x7C00 gives run 31, and 31 & 32 is
    // 0; 0x5000 gives run 5, and 5 & 6 is 4, so it is refused. A full 32-bit mask wraps to 0 and
    // passes.
    if ((run & (run + 1)) != 0)
        refuse(Refusal::BadHeader, "bit-field mask is not contiguous");
    return channel;
}

} // namespace

ChannelMasks makeChannelMasks(uint32_t red, uint32_t green, uint32_t blue, uint32_t bitsPerPixel)
{
    // Shifting a 32-bit value by 32 is undefined, so that depth is handled apart; 16 bits give
    // 0xFFFF.
    const uint32_t inPixel = bitsPerPixel >= 32 ? 0xFFFFFFFFu : (1u << bitsPerPixel) - 1;
    if (((red | green | blue) & ~inPixel) != 0)
        refuse(Refusal::BadHeader, "bit-field mask reaches past the pixel");
    if ((red & green) != 0 || (red & blue) != 0 || (green & blue) != 0)
        refuse(Refusal::BadHeader, "bit-field masks overlap");
    if ((red | green | blue) == 0)
        refuse(Refusal::BadHeader, "every colour bit-field mask is zero");
    return ChannelMasks{channelFrom(red), channelFrom(green), channelFrom(blue)};
}

ChannelMasks defaultChannelMasks(uint32_t bitsPerPixel)
{
    if (bitsPerPixel == 16)
        return makeChannelMasks(0x7C00, 0x03E0, 0x001F, 16);
    return makeChannelMasks(0x00FF0000, 0x0000FF00, 0x000000FF, 32);
}

} // namespace quill::bmp
