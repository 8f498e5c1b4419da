#pragma once

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace quill {

// libjpeg reports fatal errors by calling error_exit, which must not return.
// Ours jumps back to the setjmp of a small guard function that holds nothing
// with a destructor, so no C++ object is ever skipped by the jump. Messages
// are never printed.
struct JpegErrorJump {
    jpeg_error_mgr pub;
    std::jmp_buf escape;
};

inline void jumpOnJpegError(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<JpegErrorJump*>(cinfo->err)->escape, 1);
}

inline void printNoJpegMessage(j_common_ptr) {}

// Sets up `errors` as an error manager that jumps; returns it for cinfo.err.
inline jpeg_error_mgr* jpegErrorJump(JpegErrorJump& errors)
{
    jpeg_error_mgr* manager = jpeg_std_error(&errors.pub);
    manager->error_exit = jumpOnJpegError;
    manager->output_message = printNoJpegMessage;
    return manager;
}

} // namespace quill
