#include "DialogMemory.h"

#include <QSettings>
#include <QTemporaryDir>

namespace quill {

QString keepDialogMemoryForThisRun()
{
    // Removed at exit, after every dialog, and so every settings write, is gone.
    static QTemporaryDir folder;
    static const QString path = [] {
        if (!folder.isValid())
            return QString();
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, folder.path());
        return folder.path();
    }();
    return path;
}

} // namespace quill
