#pragma once

#include <thread>

namespace quill {

// Loads fontconfig's configuration and its caches of the system's fonts on a
// thread of its own, while Qt starts. Qt's font database, made when the
// window's first text is measured, then finds them loaded instead of parsing
// them on the way to the first window. Made before the application object;
// wait() before the first font is used, so that the two never do the work twice.
class FontconfigWarmup {
public:
    FontconfigWarmup();
    ~FontconfigWarmup();
    FontconfigWarmup(const FontconfigWarmup&) = delete;
    FontconfigWarmup& operator=(const FontconfigWarmup&) = delete;

    void wait();

private:
    std::thread thread_;
};

} // namespace quill
