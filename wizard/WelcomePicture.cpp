#include "WelcomePicture.h"

#include <QString>

namespace quill {

QImage welcomePicture()
{
    return QImage(QStringLiteral(":/quillbox/welcome.jpg"), "JPEG");
}

} // namespace quill
