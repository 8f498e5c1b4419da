#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace quill {

// How JSON files of settings (a manifest, a preset) are read alike.

// A setting's value as its text: a string as it is, a number in full
// ("1024", not "1.024e+03"; "1.5" stays a number the conversion refuses);
// none for any other type.
std::optional<QString> settingTextOfJson(const QJsonValue& value);

// A value's type as messages name it: "a string", "a number", "null".
QString jsonTypeName(const QJsonValue& value);

// Where a byte offset of the data is, as "line L, column C", both from 1;
// columns count characters.
QString jsonPosition(const QByteArray& bytes, qsizetype offset);

} // namespace quill
