#include "QtDialogs.h"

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
