// The floor of a single render's start-up: Qt's application object on the
// offscreen platform, the built-in Tahoma faces registered and one line of
// text drawn on a small image. Nothing else: no picture, no cover, no file.

#include "EmbeddedFonts.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

int main(int, char** argv)
{
    static char platformOption[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* qtArgv[] = {argv[0], platformOption, offscreen, nullptr};
    static int qtArgc = 3;
    QGuiApplication app(qtArgc, qtArgv);
    if (!quill::registerEmbeddedFonts())
        return 1;
    QImage image(200, 40, QImage::Format_BGR888);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(16);
    painter.setFont(font);
    painter.drawText(4, 28, QStringLiteral("Quillbox"));
    return 0;
}
