#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace quill::fuzz {

// The fuzzer's input as a QByteArray without a copy, so that the sanitizer
// sees any read past its end.
inline QByteArray inputBytes(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A broken contract is a crash for libFuzzer: it keeps the input.
inline void enforce(const std::string& problem)
{
    if (problem.empty())
        return;
    std::fprintf(stderr, "contract broken: %s\n", problem.c_str());
    std::abort();
}

} // namespace quill::fuzz
