/*
 * Adds two font faces from the program's resources to Qt's font database, once, and remembers the
 * outcome.
 */
#include "EmbeddedFonts.h"

#include <QFontDatabase>
#include <QString>

namespace quill {

bool registerEmbeddedFonts()
{
    static const bool registered = [] {
        bool ok = true;
        // The second face is tried even if the first fails.
        for (const char* face : {":/quillbox/fonts/tahoma.ttf", ":/quillbox/fonts/tahomabd.ttf"})
            ok = QFontDatabase::addApplicationFont(QString::fromLatin1(face)) >= 0 && ok;
        return ok;
    }();
    return registered;
}

} // namespace quill
