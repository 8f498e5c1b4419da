#include "QtDialogs.h"

#include "ErrorBox.h"
#include "ModalRun.h"
#include "PictureFileDialog.h"
#include "TestFiles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

// The top-level windows that show.
QSet<QWidget*> visibleWindows()
{
    QSet<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            shown << window;
    return shown;
}

// Runs `whileShown` once the next modal dialog is up.
void whileNextDialogShows(std::function<void(QDialog&)> whileShown)
{
    QTimer::singleShot(0, [whileShown] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        whileShown(*dialog);
    });
}

} // namespace

TEST(ModalRun, OpenDialogAcceptedWhileTheCompletionListShowsLeavesNoWindow)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("picture.bmp"), QByteArray("BM"));
    writeFile(dir.filePath("picture2.bmp"), QByteArray("BM"));
    QWidget main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const QSet<QWidget*> before = visibleWindows();
    QtDialogs dialogs(&main);

    bool listShown = false;
    whileNextDialogShows([&](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).setDirectory(dir.path());
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("picture.bmp"));
        // The folder is read in the background before the list can show.
        listShown = QTest::qWaitFor([&] { return name->completer()->popup()->isVisible(); });
        // Accepted with the focus still in the name box, as under a window
        // manager that moves the focus later: Qt leaves the list open.
        dialog.accept();
    });
    const std::optional<QString> chosen = dialogs.openPicture();

    EXPECT_TRUE(listShown);
    EXPECT_EQ(chosen, dir.filePath("picture.bmp"));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(visibleWindows(), before);
}

TEST(ModalRun, HidesTheWindowsOfAClosedDialog)
{
    QWidget main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const QSet<QWidget*> before = visibleWindows();
    QDialog dialog(&main);

    bool toolShown = false;
    whileNextDialogShows([&](QDialog& shown) {
        auto* tool = new QWidget(&shown, Qt::Tool);
        tool->show();
        toolShown = tool->isVisible();
        shown.reject();
    });
    EXPECT_EQ(runModal(dialog), QDialog::Rejected);

    EXPECT_TRUE(toolShown);
    EXPECT_EQ(visibleWindows(), before);
}

TEST(QtDialogs, OpenDialogOffersAPictureOpenedWithoutIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("dropped.bmp");
    writeFile(path, QByteArray("BM"));
    QtDialogs dialogs;
    dialogs.rememberOpenedPicture(path);

    QString folder, name;
    whileNextDialogShows([&](QDialog& dialog) {
        folder = static_cast<QFileDialog&>(dialog).directory().absolutePath();
        name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        dialog.reject();
    });
    EXPECT_EQ(dialogs.openPicture(), std::nullopt);
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(name, "dropped.bmp");
}

namespace {

// What the save dialog showed when it came up: its folder and the name in it.
struct SaveDialogShown {
    QString folder;
    QString name;
};

SaveDialogShown shownIn(QFileDialog& dialog)
{
    return {dialog.directory().absolutePath(),
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text()};
}

} // namespace

// The save dialog opens in the picture's folder, then in the folder the user
// chose last: where a save went, failed, or was cancelled.
TEST(QtDialogs, SaveDialogStartsInThePicturesFolderThenInTheLastOneChosen)
{
    QTemporaryDir dir;
    for (const char* folder : {"pictures", "elsewhere", "covers"})
        ASSERT_TRUE(QDir(dir.path()).mkdir(folder));
    const QString pictures = dir.filePath("pictures");
    const QString elsewhere = dir.filePath("elsewhere");
    const QString covers = dir.filePath("covers");
    QtDialogs dialogs;
    const auto anyName = [](const QString&) { return QString(); };

    // First in the picture's folder, even if the current folder is another.
    SaveDialogShown shown;
    whileNextDialogShows([&](QDialog& dialog) {
        shown = shownIn(static_cast<QFileDialog&>(dialog));
        dialog.reject();
    });
    EXPECT_EQ(dialogs.savePicture(pictures, "Cover cat.bmp", anyName), std::nullopt);
    EXPECT_EQ(shown.folder, pictures);
    EXPECT_EQ(shown.name, "Cover cat.bmp");

    // Cancelled after going to another folder: that one next time.
    whileNextDialogShows([&](QDialog& dialog) {
        static_cast<QFileDialog&>(dialog).setDirectory(elsewhere);
        dialog.reject();
    });
    EXPECT_EQ(dialogs.savePicture(pictures, "Cover cat.bmp", anyName), std::nullopt);
    whileNextDialogShows([&](QDialog& dialog) {
        shown = shownIn(static_cast<QFileDialog&>(dialog));
        // A name typed with its folder, a folder the dialog did not show.
        shown.name = covers + "/mine.bmp";
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(shown.name);
        dialog.accept();
    });
    EXPECT_EQ(dialogs.savePicture(pictures, "Cover cat.bmp", anyName), covers + "/mine.bmp");
    EXPECT_EQ(shown.folder, elsewhere);

    // The folder of the name taken, whether or not the save then worked;
    // a name in a folder that does not exist leaves the one shown.
    for (const QString& expected : {covers, covers}) {
        whileNextDialogShows([&](QDialog& dialog) {
            shown = shownIn(static_cast<QFileDialog&>(dialog));
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(dir.filePath("missing/cover.bmp"));
            dialog.accept();
        });
        EXPECT_EQ(dialogs.savePicture(pictures, "Cover dog.bmp", anyName),
                  dir.filePath("missing/cover.bmp"));
        EXPECT_EQ(shown.folder, expected);
        EXPECT_EQ(shown.name, "Cover dog.bmp");
    }
}

// A refused name is shown in the failure box over the dialog, which stays
// open with the name; the next name is taken.
TEST(QtDialogs, SaveDialogShowsARefusalAndStaysOpen)
{
    QTemporaryDir dir;
    QWidget main;
    main.resize(640, 480);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QtDialogs dialogs(&main);
    QStringList checked;
    const auto onlyBitmaps = [&](const QString& path) {
        checked << path;
        return path.endsWith(".bmp") ? QString() : QStringLiteral("Только BMP.");
    };

    QString refusal;
    bool stayedOpen = false;
    whileNextDialogShows([&](QDialog& dialog) {
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setText("cover.gif");
        // The refusal box is modal over the dialog: read it, then close it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<MessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            refusal = box->text();
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            EXPECT_LE(box->width(), main.width());
            box->accept();
        });
        dialog.accept();
        stayedOpen = dialog.isVisible() && name->text() == "cover.gif";
        name->setText("cover.bmp");
        dialog.accept();
    });
    const std::optional<QString> chosen =
        dialogs.savePicture(dir.path(), "Cover cat.bmp", onlyBitmaps);
    EXPECT_EQ(refusal, "Только BMP.");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(chosen, dir.filePath("cover.bmp"));
    EXPECT_EQ(checked, (QStringList{dir.filePath("cover.gif"), dir.filePath("cover.bmp")}));
}
