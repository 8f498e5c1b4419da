// How the renderer's saves end when something goes wrong under them: the
// system refuses the temporary file, or the process is told to end part-way.
// The faults come from a library preloaded into the renderer (SaveFaults.cpp).

#include "RenderFixtures.h"
#include "RenderProcess.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace quill;
using namespace quill::test;

namespace {

class RenderSave : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Runs the renderer with the faults that `faults` sets.
    RenderRun renderWithFaults(const QStringList& args, const QMap<QString, QString>& faults) const
    {
        RenderLaunch launch;
        launch.args = args;
        launch.workDir = dir.path();
        launch.timeoutMs = 10000; // a signal that ends nothing leaves it waiting
        launch.environment[QStringLiteral("LD_PRELOAD")] = QStringLiteral(QUILLBOX_SAVE_FAULTS);
        // A sanitizer build wants its runtime first among the libraries.
        const QString sanitizer = qEnvironmentVariable("ASAN_OPTIONS");
        launch.environment[QStringLiteral("ASAN_OPTIONS")] =
            (sanitizer.isEmpty() ? QString() : sanitizer + QLatin1Char(':')) +
            QStringLiteral("verify_asan_link_order=0");
        for (auto it = faults.begin(); it != faults.end(); ++it)
            launch.environment[it.key()] = it.value();
        return runRenderProcess(launch);
    }

    // The hidden temporary files left in the test's folder.
    QStringList leftovers() const
    {
        return entriesOf(dir.path()).filter(QRegularExpression(QStringLiteral("^\\.quillbox-")));
    }
};

} // namespace

TEST_F(RenderSave, ATemporaryFileThatCannotBeMadeFailsTheSaveAndKeepsTheFile)
{
    // Only a folder that takes no new file is a reason to write in place;
    // a full disk or a failing one would stop that write part-way.
    const QByteArray earlier = "the earlier cover";
    for (const int error : {ENOSPC, EIO, EDQUOT}) {
        SCOPED_TRACE(strerror(error));
        writeFile(path("cover.bmp"), earlier);
        const RenderRun run = renderWithFaults(
            {"-o", "cover.bmp"},
            {{QStringLiteral("QUILLBOX_FAULT_TEMPORARY_ERRNO"), QString::number(error)}});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, QStringLiteral("Cannot create file \"%1\". %2.\n")
                               .arg(path("cover.bmp"), QString::fromLocal8Bit(strerror(error))));
        EXPECT_EQ(readFile(path("cover.bmp")), earlier);
        EXPECT_EQ(entriesOf(dir.path()), QStringList{"cover.bmp"});
    }
}

TEST_F(RenderSave, AnInPlaceWriteThatFailsSaysWhetherTheEarlierContentIsLost)
{
    // A file of two names is written in place. Where room can be reserved,
    // the file-size limit stops the save before any earlier byte changes;
    // where it cannot, the write goes over the earlier bytes and stops there.
    const QByteArray earlier = "the earlier cover";
    struct Case {
        const char* what;
        QString reserveError;
        QString lost;
    };
    const Case cases[] = {
        {"room reserved", QString(), QString()},
        {"no room can be reserved", QString::number(EOPNOTSUPP),
         ". The earlier content of the file is lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path("cover.bmp"));
        QFile::remove(path("other.bmp"));
        writeFile(path("cover.bmp"), earlier);
        ASSERT_EQ(link(QFile::encodeName(path("cover.bmp")).constData(),
                       QFile::encodeName(path("other.bmp")).constData()),
                  0);
        const RenderRun run =
            renderWithFaults({"-o", "cover.bmp"},
                             {{QStringLiteral("QUILLBOX_FAULT_FILE_SIZE_LIMIT"), "4096"},
                              {QStringLiteral("QUILLBOX_FAULT_RESERVE_ERRNO"), c.reserveError}});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, QStringLiteral("Stream write error. Could not write \"%1\": File too "
                                          "large%2.\n")
                               .arg(path("cover.bmp"), c.lost));
        if (c.lost.isEmpty()) {
            EXPECT_EQ(readFile(path("cover.bmp")), earlier);
        }
        EXPECT_EQ(entriesOf(dir.path()), (QStringList{"cover.bmp", "other.bmp"}));
    }
}

TEST_F(RenderSave, AnEndingSignalRemovesTheTemporaryFilesAndExitsWithItsNumber)
{
    writeFile(path("first.bmp"), pictureBmp(1));
    writeFile(path("second.bmp"), pictureBmp(2));
    const QByteArray earlier = "the earlier cover";
    struct Run {
        const char* what;
        QStringList args;
        int signalAt;    // the temporary file during whose writing the signal comes
        QString summary; // all that standard error says
    };
    const Run runs[] = {
        {"a single cover replacing a file", {"-o", "second.cover.bmp", "second.bmp"}, 1, ""},
        {"the second of a run of two",
         {"--jobs", "1", "-o", "{name}.cover.bmp", "first.bmp", "second.bmp"},
         2,
         "1 covers written, 0 failed\n"},
    };
    // A file system without unnamed files gets hidden named ones.
    const QString temporaryKinds[] = {QString(), QString::number(EOPNOTSUPP)};
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const Run& r : runs) {
            for (const QString& unnamedError : temporaryKinds) {
                SCOPED_TRACE(strsignal(signal));
                SCOPED_TRACE(r.what);
                SCOPED_TRACE(unnamedError.isEmpty() ? "unnamed" : "hidden named");
                QFile::remove(path("first.cover.bmp"));
                writeFile(path("second.cover.bmp"), earlier);
                const RenderRun run = renderWithFaults(
                    r.args,
                    {{QStringLiteral("QUILLBOX_FAULT_SIGNAL"), QString::number(signal)},
                     {QStringLiteral("QUILLBOX_FAULT_SIGNAL_AT"), QString::number(r.signalAt)},
                     {QStringLiteral("QUILLBOX_FAULT_UNNAMED_ERRNO"), unnamedError}});
                EXPECT_TRUE(run.finished);
                EXPECT_EQ(run.exitCode, 128 + signal) << run.err.toStdString();
                EXPECT_EQ(run.err, r.summary);
                EXPECT_EQ(leftovers(), QStringList());
                EXPECT_EQ(readFile(path("second.cover.bmp")), earlier);
            }
        }
    }
}
