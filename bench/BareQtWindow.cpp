// The floor of the wizard's start-up: Qt's widget application and one label
// shown in a window of its own. Nothing else: no fonts of ours, no picture.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Quillbox"));
    label.show();
    return app.exec();
}
