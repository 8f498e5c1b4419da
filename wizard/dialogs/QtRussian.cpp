#include "QtRussian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quill {

bool installQtRussian()
{
    static const bool installed = [] {
        // Lives as long as the application that uses it.
        static QTranslator translator;
        return translator.load(QStringLiteral("qtbase_ru"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
               QCoreApplication::installTranslator(&translator);
    }();
    return installed;
}

} // namespace quill
