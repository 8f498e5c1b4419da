#pragma once

#include <QString>
#include <optional>

namespace quill {

// An output name can stand for the covers of several pictures: "{name}" is
// replaced by the picture's file name without its extension, "{index}" by
// the cover's position in the run, from 1, and "{index:0N}" by the position
// padded with zeros to N digits (N from 1 to MaxIndexDigits). Any other
// brace is the name's own, but for a word in braces that is none of these
// fields: it is taken for a misspelt one.
inline constexpr int MaxIndexDigits = 20;

bool holdsCoverPlaceholder(const QString& pattern);

// What is wrong with the pattern's first field: an "{index:" that is not
// "{index:0N}" with N from 1 to MaxIndexDigits, or a word between braces
// ("{nmae}", "{Name}", "{ name }", "{name:03}") that names no field. Empty
// when nothing is.
QString outputPatternProblem(const QString& pattern);

// ASSUMPTION: the pattern has no problem (outputPatternProblem).
QString expandOutputPattern(const QString& pattern, const QString& pictureName, int index);

// What "{name}" gives for a picture: its file name without its last
// extension ("shot" for "shots/shot.png", "a.tar" for "a.tar.gz"); "sample"
// for the built-in picture and "stdin" for standard input.
QString pictureNameOf(const std::optional<QString>& picturePath);

} // namespace quill
