#include "StartupPicture.h"
#include "WizardTestSupport.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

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

    // Drags `urls` over the window and drops them there; whether the window
    // took the drag.
    bool drop(const QList<QUrl>& urls)
    {
        // Qt hands drags only to windows that take drops.
        EXPECT_TRUE(window.acceptDrops());
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(100, 200);
        const qsizetype logged = dialogs.log().size();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &dropped);
        EXPECT_TRUE(dropped.isAccepted());
        // The picture opens once the drop is over.
        EXPECT_EQ(dialogs.log().size(), logged);
        QCoreApplication::processEvents();
        return true;
    }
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
