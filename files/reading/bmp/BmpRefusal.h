#pragma once

#include "Failure.h"

namespace quill::bmp {

// Why the reader refused a file. The user sees only two texts: "Stream read
// error" for a file that ends inside its headers or palette, and "Bitmap
// image is not valid" for everything else. The kind and the detail stay with
// the failure so that tests and debugging can tell a broken header from a
// variant we do not read.
enum class Refusal {
    Truncated,   // the headers or the palette run past the end of the file
    BadHeader,   // a header field outside its range, or fields that contradict each other
    Unsupported, // a well-formed variant this reader does not decode (JPEG, PNG, 64 bits, ...)
};

class BmpRefused : public Failure {
public:
    BmpRefused(Refusal kind, const char* detail);

    Refusal kind() const noexcept { return kind_; }
    // A short English phrase naming the check that failed; never shown to the user.
    const char* detail() const noexcept { return detail_; }

private:
    Refusal kind_;
    const char* detail_;
};

[[noreturn]] void refuse(Refusal kind, const char* detail);

} // namespace quill::bmp
