#pragma once

#include <QByteArray>
#include <string>

namespace quill::fuzz {

// Reads the bytes as a script for the cover composer and runs it: a small
// picture (some of its pixels in the transparent colour), a caption, then up
// to 32 steps in the order the window allows them. Each step is one of:
// a field's new text, the picture read from the first page, the cover sized
// from the size page, the background, shadow or caption/picture/reflection
// pass, the credit line, a drag by any distance, or a new picture opened.
// Passes run only while the last sizing succeeded, as in the window.
//
// Describes what went wrong, or returns an empty string when every step
// ended well or in a failure whose message the composer may raise.
std::string checkComposerScript(const QByteArray& script);

} // namespace quill::fuzz
