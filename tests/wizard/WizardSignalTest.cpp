// The wizard as a process: a termination signal closes it as "Выход" does,
// cancelling a dialog that is open; and it starts on whatever standard
// descriptors it was given.

#include "CloseOnSignals.h"
#include "ProcessState.h"
#include "QtDialogs.h"
#include "TestFiles.h"
#include "WizardRun.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// What the run keeps in the temporary folder: Qt's dialog memory.
QStringList runFolders(const QDir& tmp)
{
    return tmp.entryList({QStringLiteral("Quillbox-*")}, QDir::AllEntries | QDir::Hidden);
}

// Whether `holds` came true within `milliseconds`.
bool becomesTrue(const std::function<bool()>& holds, int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (!holds()) {
        if (waited.elapsed() > milliseconds)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The wizard started with the environment and the changes `inChild` makes
// in its process before it runs, its run folder in `tmp`; false when the
// window did not come up.
bool startWizard(QProcess& wizard, const QTemporaryDir& tmp,
                 const std::function<void()>& inChild = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), tmp.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    wizard.setProcessEnvironment(environment);
    if (inChild)
        wizard.setChildProcessModifier(inChild);
    wizard.start(QStringLiteral(QUILLBOX_WIZARD_EXE), {});
    // The run's folder exists once the window is up.
    return wizard.waitForStarted() &&
           becomesTrue([&] { return !runFolders(QDir(tmp.path())).isEmpty(); }, 20000);
}

TEST(WizardProcess, TerminationSignalsCloseTheWindowAndLeaveNothingBehind)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        QProcess wizard;
        ASSERT_TRUE(startWizard(wizard, tmp));
        ASSERT_EQ(::kill(pid_t(wizard.processId()), signal), 0);
        ASSERT_TRUE(wizard.waitForFinished(20000));
        EXPECT_EQ(wizard.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(wizard.exitCode(), 0) << wizard.readAllStandardError().toStdString();
        EXPECT_TRUE(runFolders(QDir(tmp.path())).isEmpty());
    }
}

TEST(WizardProcess, ClosedStandardDescriptorsAreOpenedOnTheNullDevice)
{
    // Started without them, the window would give their numbers to the first
    // files it opens, and Qt's remarks for standard error would go there.
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QProcess wizard;
    ASSERT_TRUE(startWizard(wizard, tmp, [] {
        for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            ::close(fd);
    }));
    const auto pid = pid_t(wizard.processId());
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        EXPECT_EQ(quill::test::descriptorTarget(pid, fd), QStringLiteral("/dev/null")) << fd;
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_TRUE(wizard.waitForFinished(20000));
    EXPECT_EQ(wizard.exitCode(), 0);
}

TEST(WizardSignals, ATerminationSignalCancelsTheOpenDialogAndClosesTheWindow)
{
    // The signal comes while a dialog of the window runs modally: the dialog
    // is cancelled, as its close box would, and the window closes. A dialog
    // the signal left open is closed by the test after a while, so that it
    // ends, failing. The application would quit with its last window, which
    // is the program's business, not the signal's: here it stays.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString junk = dir.filePath("junk.bmp");
    quill::test::writeFile(junk, QByteArray(64, 'x'));
    QApplication::setQuitOnLastWindowClosed(false);
    quill::QtDialogs dialogs;
    quill::WizardRun run(dialogs);
    dialogs.setParentWindow(&run.window());
    quill::closeOnTerminationSignals(run.window());
    struct Dialog {
        const char* what;
        std::function<void()> open;
    };
    const Dialog dialogsOfTheWindow[] = {
        {"the open dialog",
         [&] {
             QTest::mouseClick(run.window().findChild<QPushButton*>(QStringLiteral("btnOpen")),
                               Qt::LeftButton);
         }},
        {"the error box", [&] { emit run.window().pictureDropped(junk); }},
    };
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const Dialog& dialog : dialogsOfTheWindow) {
            SCOPED_TRACE(signal);
            SCOPED_TRACE(dialog.what);
            run.window().show();
            bool cameUp = false;
            QTimer signalOnceOpen;
            QObject::connect(&signalOnceOpen, &QTimer::timeout, [&] {
                if (QApplication::activeModalWidget() == nullptr)
                    return;
                cameUp = true;
                signalOnceOpen.stop();
                ::raise(signal);
            });
            signalOnceOpen.start(10);
            bool leftOpen = false;
            QTimer rescue;
            rescue.setSingleShot(true);
            QObject::connect(&rescue, &QTimer::timeout, [&] {
                if (QWidget* open = QApplication::activeModalWidget()) {
                    leftOpen = true;
                    open->close();
                }
            });
            rescue.start(10000);
            dialog.open();
            EXPECT_TRUE(cameUp);
            EXPECT_FALSE(leftOpen) << "the dialog stayed open";
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_FALSE(run.window().isVisible());
        }
    }
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, SIG_DFL);
    QApplication::setQuitOnLastWindowClosed(true);
}

} // namespace
