#pragma once

#include <QByteArray>

// Files and folders that a run makes for a moment carry the number of the
// process that made them in their names ("<prefix><pid>-..."). A process
// killed outright (SIGKILL, a crash, a power cut) cannot remove them; a later
// run that finds one whose process no longer runs knows it is left over.
namespace quill {

// `prefix` followed by this process's number and a '-'.
QByteArray processTaggedPrefix(const QByteArray& prefix);

// Whether `name` is `prefix`, a process number and a '-' (and more), of a
// process that has ended. This process's own number counts as ended only when
// `ownNameInUse` is false: the name then came from an earlier process of the
// same number.
bool leftByEndedProcess(const QByteArray& name, const QByteArray& prefix, bool ownNameInUse);

} // namespace quill
