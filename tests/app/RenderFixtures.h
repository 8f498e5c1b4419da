#pragma once

#include <QByteArray>
#include <QString>
#include <ostream>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace quill::test {

// The whole file; empty when it cannot be read.
QByteArray readFile(const QString& path);
// Writes the file whole, or fails the test.
void writeFile(const QString& path, const QByteArray& bytes);

// A small picture of its own as a bitmap file, so that covers made from it
// differ from the sample's; `seed` makes others.
QByteArray pictureBmp(int seed = 0);

} // namespace quill::test
