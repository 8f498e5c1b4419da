/*
 * Runs fontconfig's initialisation on a thread started by the constructor and joined once.
 */
#include "FontconfigWarmup.h"

#include <fontconfig/fontconfig.h>

namespace quill {

FontconfigWarmup::FontconfigWarmup() : thread_([] { FcInit(); }) {}

FontconfigWarmup::~FontconfigWarmup()
{
    wait();
}

void FontconfigWarmup::wait()
{
    // After a join this is false, so the destructor may follow an explicit wait().
    if (thread_.joinable())
        thread_.join();
}

} // namespace quill
