#pragma once

#include <QByteArray>
#include <QString>

// File names are bytes to the system and text to us. Names that are valid
// UTF-8 are held as that text; each byte of a name that is not valid UTF-8 is
// held as one code point of U+DC80..U+DCFF (a lone low surrogate, which no
// valid UTF-8 name can hold; the same code unit as the low half of a pair is
// the character's), so that every name the system holds comes back as the
// same bytes. Qt's own name conversion replaces such bytes and would
// open or write a file of another name.
namespace quill {

// The text of a name the system gave (a command-line argument, a folder).
QString fileNameFromBytes(const QByteArray& bytes);

// The bytes the system knows a name by: the inverse of fileNameFromBytes.
QByteArray fileNameBytes(const QString& name);

// A name as messages show it: each byte that is not UTF-8 as \xHH.
QString shownFileName(const QString& name);

} // namespace quill
