// A drag source for the real-X test, as a file manager would be one: a small
// window that, pressed, drags one file offering the actions named on the
// command line, then prints the action the drop was answered with ("copy",
// "move", "link" or "ignore") and ends two seconds later, once the target
// has taken the file's name.
//
// Usage: e2e-drag-source FILE copy,move|move

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <cstdio>

namespace {

class DragSource : public QWidget {
public:
    DragSource(QString file, Qt::DropActions offered) : file_(std::move(file)), offered_(offered)
    {
        setWindowTitle(QStringLiteral("drag source"));
        resize(120, 80);
    }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(file_)});
        drag->setMimeData(data);
        // A file manager proposes moving when it may.
        const Qt::DropAction answered = drag->exec(
            offered_, offered_.testFlag(Qt::MoveAction) ? Qt::MoveAction : Qt::CopyAction);
        const char* name = answered == Qt::CopyAction   ? "copy"
                           : answered == Qt::MoveAction ? "move"
                           : answered == Qt::LinkAction ? "link"
                                                        : "ignore";
        std::printf("%s\n", name);
        std::fflush(stdout);
        // The drop's target still fetches the file's name from the source.
        QTimer::singleShot(2000, qApp, &QApplication::quit);
    }

private:
    QString file_;
    Qt::DropActions offered_;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3)
        return 2;
    Qt::DropActions offered;
    for (const QString& action : QString::fromLocal8Bit(argv[2]).split(u',')) {
        if (action == QLatin1String("copy"))
            offered |= Qt::CopyAction;
        else if (action == QLatin1String("move"))
            offered |= Qt::MoveAction;
        else
            return 2;
    }
    DragSource source(QString::fromLocal8Bit(argv[1]), offered);
    source.move(900, 100);
    source.show();
    return QApplication::exec();
}
