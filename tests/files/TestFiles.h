#pragma once

#include "Failure.h"
#include "Surface.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>

// Readable QStrings in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Small helpers shared by the file tests.
namespace quill::test {

void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);
// The names in a folder, hidden ones too, without "." and "..".
QStringList entriesOf(const QString& folder);

// A surface whose every pixel has its own colour.
Surface patternSurface(int32_t width, int32_t height);
uint8_t patternByte(int32_t x, int32_t y, int channel); // channel 0 blue, 1 green, 2 red

// Whether two surfaces have the same size and the same pixels.
bool samePixels(const Surface& a, const Surface& b);

// A PNG file's bytes, made by Qt.
QByteArray pngBytes();

// The message of the Failure that `f` throws, or nothing if it throws none.
template <typename F> std::optional<QString> failureOf(F&& f)
{
    try {
        f();
    } catch (const Failure& failure) {
        return failure.message();
    }
    return std::nullopt;
}

} // namespace quill::test
