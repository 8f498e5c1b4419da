// The wizard as a process: a termination signal closes it as "Выход" does.

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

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

TEST(WizardProcess, TerminationSignalsCloseTheWindowAndLeaveNothingBehind)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        QProcess wizard;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), tmp.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        wizard.setProcessEnvironment(environment);
        wizard.start(QStringLiteral(QUILLBOX_WIZARD_EXE), {});
        ASSERT_TRUE(wizard.waitForStarted());
        // The run's folder exists once the window is up.
        ASSERT_TRUE(becomesTrue([&] { return !runFolders(QDir(tmp.path())).isEmpty(); }, 20000));
        ASSERT_EQ(::kill(pid_t(wizard.processId()), signal), 0);
        ASSERT_TRUE(wizard.waitForFinished(20000));
        EXPECT_EQ(wizard.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(wizard.exitCode(), 0) << wizard.readAllStandardError().toStdString();
        EXPECT_TRUE(runFolders(QDir(tmp.path())).isEmpty());
    }
}

} // namespace
