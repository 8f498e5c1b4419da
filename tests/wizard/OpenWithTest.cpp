#include "StartupPicture.h"
#include "WizardTestSupport.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

namespace quill::test {
namespace {

// A picture named on the command line or dropped on the window opens as the
// open dialog's answer would.
class OpenWithTest : public WizardFixture {
protected:
    const QString title = QStringLiteral("Мастер создания обложек");

    void expectOpened(const QString& path, const QString& name)
    {
        EXPECT_TRUE(part<QPushButton>(window, "btnForv")->isEnabled());
        EXPECT_EQ(part<AutoSizeLabel>(window, "Caption")->text(),
                  title + QStringLiteral(": ") + name);
        EXPECT_EQ(run.openedPath(), path);
        EXPECT_EQ(picture().bitmap->width(), 200);
        EXPECT_EQ(picture().bitmap->height(), 150);
        // As if the open dialog had returned it, without showing the dialog.
        EXPECT_EQ(dialogs.openCalls(), 0);
        EXPECT_EQ(dialogs.log(), QStringList{QStringLiteral("remember: ") + path});
        EXPECT_TRUE(dialogs.errors().isEmpty());
    }

    // What the window answered a drag: whether it took it, and the action it
    // told the source at its entry, over it and at the drop.
    struct DropAnswer {
        bool taken = false;
        QList<Qt::DropAction> actions;
    };

    // Drags `urls` over the window and drops them there, the source offering
    // `offered`; with Shift held, a source that offers moving proposes it.
    // The events go where the window system's go, to the window's handle,
    // and what they hold afterwards is what the source is answered.
    DropAnswer dropWith(const QList<QUrl>& urls, Qt::DropActions offered,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Qt hands drags only to windows that take drops.
        EXPECT_TRUE(window.acceptDrops());
        QWindow* handle = window.windowHandle();
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(100, 200);
        const qsizetype logged = dialogs.log().size();
        DropAnswer answer;
        const auto answered = [](const QDropEvent& event) {
            return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
        };
        QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(handle, &enter);
        if (!enter.isAccepted()) {
            // The drag leaves without a drop, as a refused one does.
            QDragLeaveEvent leave;
            QApplication::sendEvent(handle, &leave);
            return answer;
        }
        answer.actions << answered(enter);
        QDragMoveEvent move(at + QPoint(5, 5), offered, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(handle, &move);
        answer.actions << answered(move);
        QDropEvent dropped(at + QPoint(5, 5), offered, &data, Qt::LeftButton, modifiers);
        QApplication::sendEvent(handle, &dropped);
        answer.actions << answered(dropped);
        // The picture opens once the drop is over.
        EXPECT_EQ(dialogs.log().size(), logged);
        QCoreApplication::processEvents();
        answer.taken = true;
        return answer;
    }

    // A drop from a source that offers copying only.
    bool drop(const QList<QUrl>& urls) { return dropWith(urls, Qt::CopyAction).taken; }
};

TEST_F(OpenWithTest, PictureOnTheCommandLineOpensOnceTheEventLoopRuns)
{
    const QString path = writePicture(QStringLiteral("photo.bmp"), 200, 150);
    openPictureNamedIn({QStringLiteral("quillbox"), path}, run);
    EXPECT_FALSE(part<QPushButton>(window, "btnForv")->isEnabled());
    QCoreApplication::processEvents();
    expectOpened(path, QStringLiteral("photo.bmp"));

    // The wizard goes on with it, and the cover is proposed under its name.
    forward();
    EXPECT_EQ(page(), Page::Size);
}

TEST_F(OpenWithTest, RelativePathIsTakenFromTheCurrentFolder)
{
    const QString path = writePicture(QStringLiteral("photo.bmp"), 200, 150);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    run.openGivenPicture(QStringLiteral("photo.bmp"));
    QDir::setCurrent(before);
    expectOpened(QFileInfo(path).absoluteFilePath(), QStringLiteral("photo.bmp"));
}

TEST_F(OpenWithTest, NoArgumentOpensNothing)
{
    openPictureNamedIn({QStringLiteral("quillbox")}, run);
    QCoreApplication::processEvents();
    EXPECT_FALSE(part<QPushButton>(window, "btnForv")->isEnabled());
    EXPECT_EQ(part<AutoSizeLabel>(window, "Caption")->text(), title);
    EXPECT_TRUE(dialogs.log().isEmpty());
}

TEST_F(OpenWithTest, PictureThatFailsShowsItsMessageOnceInTheErrorBox)
{
    const QString junk = writeJunk(QStringLiteral("notes.jpg"));
    openPictureNamedIn({QStringLiteral("quillbox"), junk}, run);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("Bitmap image is not valid.")});
    EXPECT_FALSE(part<QPushButton>(window, "btnForv")->isEnabled());
    EXPECT_EQ(part<AutoSizeLabel>(window, "Caption")->text(), title);
    // Nothing was opened: the images are the empty ones of the start.
    EXPECT_EQ(picture().bitmap->width(), 0);
    EXPECT_EQ(run.composer().cover.bitmap->height(), 0);
    EXPECT_TRUE(run.openedPath().isEmpty());
}

TEST_F(OpenWithTest, MissingFileChangesNothing)
{
    const QString missing = dir.filePath(QStringLiteral("gone.jpg"));
    openPictureNamedIn({QStringLiteral("quillbox"), missing}, run);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.errors().isEmpty());
    EXPECT_FALSE(part<QPushButton>(window, "btnForv")->isEnabled());
    EXPECT_EQ(part<AutoSizeLabel>(window, "Caption")->text(), title);
    EXPECT_TRUE(run.openedPath().isEmpty());
}

TEST_F(OpenWithTest, DroppedFileOpensOnTheFirstPage)
{
    const QString path = writePicture(QStringLiteral("dropped.bmp"), 200, 150);
    ASSERT_TRUE(drop({QUrl::fromLocalFile(path)}));
    expectOpened(path, QStringLiteral("dropped.bmp"));
}

// A source that is answered "move" may delete its file once the drop is
// over: whatever it offers and proposes, the window takes a copy.
TEST_F(OpenWithTest, ADropIsTakenAsACopyWhateverTheSourceOffers)
{
    const QString path = writePicture(QStringLiteral("dropped.bmp"), 200, 150);
    const struct {
        const char* what;
        Qt::DropActions offered;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"copy or move", Qt::CopyAction | Qt::MoveAction, Qt::NoModifier},
        {"copy or move, move proposed", Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier},
        {"move alone", Qt::MoveAction, Qt::NoModifier},
        {"copy, move or link", Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::AltModifier},
        {"copy alone", Qt::CopyAction, Qt::NoModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DropAnswer answer = dropWith({QUrl::fromLocalFile(path)}, c.offered, c.modifiers);
        EXPECT_TRUE(answer.taken);
        const QList<Qt::DropAction> copies(3, Qt::CopyAction);
        EXPECT_EQ(answer.actions, copies);
        EXPECT_EQ(run.openedPath(), path);
        EXPECT_TRUE(QFile::exists(path));
    }
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST_F(OpenWithTest, DroppedFileThatFailsShowsItsMessage)
{
    ASSERT_TRUE(drop({QUrl::fromLocalFile(writeJunk(QStringLiteral("notes.bmp")))}));
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("Bitmap image is not valid.")});
    EXPECT_FALSE(part<QPushButton>(window, "btnForv")->isEnabled());
}

TEST_F(OpenWithTest, OnlyOneLocalFileIsTakenAndOnlyOnTheFirstPage)
{
    const QString path = writePicture(QStringLiteral("dropped.bmp"), 200, 150);
    const QString other = writePicture(QStringLiteral("other.bmp"), 200, 150);
    const struct {
        const char* what;
        QList<QUrl> urls;
    } refused[] = {
        {"two files", {QUrl::fromLocalFile(path), QUrl::fromLocalFile(other)}},
        {"a web address", {QUrl(QStringLiteral("https://example.org/cat.jpg"))}},
        {"nothing", {}},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(drop(c.urls));
    }
    EXPECT_TRUE(dialogs.log().isEmpty());

    openPicture(path);
    forward();
    ASSERT_EQ(page(), Page::Size);
    EXPECT_FALSE(drop({QUrl::fromLocalFile(other)}));
    EXPECT_EQ(run.openedPath(), path);
}

TEST(OpenTitle, NamesTheFileAfterTheLastSlashOrBackslash)
{
    const QString prefix = QString::fromUtf8("Мастер создания обложек: ");
    const struct {
        const char* path;
        const char* shown;
    } cases[] = {
        {"/home/user/Фото/cat.jpg", "cat.jpg"},
        {"C:\\Фото\\cat.jpg", "cat.jpg"},
        {"cat.jpg", "cat.jpg"},
        {"/cat.jpg", "cat.jpg"},
        {"C:\\dir/sub\\x.bmp", "x.bmp"},
        {"/home/user/back\\slash.bmp", "slash.bmp"},
        {"/home/a\\b/photo.jpeg", "photo.jpeg"},
        {"C:\\folder\\", ""},
        {"/home/user/", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(titleForPath(QString::fromUtf8(c.path)), prefix + QString::fromUtf8(c.shown))
            << c.path;
}

} // namespace
} // namespace quill::test
