#pragma once

#include <QStringList>

namespace quill {

// Gives the open file `to` every extended attribute of the open file `from`
// (user attributes, access control lists, security labels), as editors do
// when a new file takes an earlier one's place. An attribute that `to`
// already holds with the same value is left alone. Returns, for each that
// could not be copied, its name and the system's reason ("user.tag
// (Operation not supported)"); nothing is left half copied.
QStringList copyExtendedAttributes(int from, int to);

} // namespace quill
