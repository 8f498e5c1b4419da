// How the renderer's saves end when something goes wrong under them: the
// system refuses the temporary file or the sync, or the process is told to
// end part-way; and how a run of several covers makes its replacements
// durable together. The faults come from a library preloaded into the
// renderer (SaveFaults.cpp).

#include "RenderFixtures.h"
#include "RenderProcess.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace quill;
using namespace quill::test;

namespace {

// A file system without unnamed files gets hidden named ones.
const QString TemporaryKinds[] = {QString(), QString::number(EOPNOTSUPP)};

QString temporaryKindName(const QString& unnamedError)
{
    return unnamedError.isEmpty() ? QStringLiteral("unnamed") : QStringLiteral("hidden named");
}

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

    // Pictures p0.bmp, p1.bmp ... of their own, and their covers
    // p0.cover.bmp ... as files of earlier bytes (earlierCover) to replace.
    QStringList writePicturesAndEarlierCovers(int count) const
    {
        QStringList pictures;
        for (int i = 0; i < count; ++i) {
            pictures << QStringLiteral("p%1.bmp").arg(i);
            writeFile(path(pictures.back()), pictureBmp(i));
            writeFile(coverOf(i), earlierCover(i));
        }
        return pictures;
    }
    QString coverOf(int i) const { return path(QStringLiteral("p%1.cover.bmp").arg(i)); }
    static QByteArray earlierCover(int i) { return "the earlier cover " + QByteArray::number(i); }

    // The sync calls a run made, as the fault library logs them.
    QStringList syncCalls() const
    {
        return QString::fromLatin1(readFile(path("syncs.log"))).split('\n', Qt::SkipEmptyParts);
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
         "1 cover written, 0 failed\n"},
    };
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const Run& r : runs) {
            for (const QString& unnamedError : TemporaryKinds) {
                SCOPED_TRACE(strsignal(signal));
                SCOPED_TRACE(r.what);
                SCOPED_TRACE(temporaryKindName(unnamedError).toStdString());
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

TEST_F(RenderSave, ABatchReplacingItsCoversShowsEveryNameWholeAtEveryMoment)
{
    // A watcher reads every name while the run replaces them: each read is
    // the earlier file or the finished cover, never a part of one.
    constexpr int Covers = 8;
    const QStringList size = {"--width", "320", "--height", "240"};
    const QStringList pictures = writePicturesAndEarlierCovers(Covers);
    QList<QByteArray> expected;
    for (const QString& picture : pictures) {
        const RenderRun single =
            renderWithFaults(size + QStringList{"-o", "single.bmp", picture}, {});
        ASSERT_EQ(single.exitCode, 0) << single.err.toStdString();
        expected << readFile(path("single.bmp"));
    }
    QFile::remove(path("single.bmp"));
    constexpr mode_t EarlierMode = 0640;
    const auto modeOf = [](const QString& file) {
        struct stat status {};
        return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_mode & 07777
                                                                         : mode_t(0);
    };
    for (const QString& unnamedError : TemporaryKinds) {
        SCOPED_TRACE(temporaryKindName(unnamedError).toStdString());
        for (int i = 0; i < Covers; ++i) {
            writeFile(coverOf(i), earlierCover(i));
            ASSERT_EQ(::chmod(QFile::encodeName(coverOf(i)).constData(), EarlierMode), 0);
        }
        std::atomic<bool> finished{false};
        std::vector<QSet<QByteArray>> seen(Covers);
        std::thread watcher([&] {
            while (!finished) {
                for (int i = 0; i < Covers; ++i)
                    seen[size_t(i)].insert(readFile(coverOf(i)));
            }
        });
        const RenderRun run =
            renderWithFaults(size + QStringList{"--jobs", "2", "-o", "{name}.cover.bmp"} + pictures,
                             {{QStringLiteral("QUILLBOX_FAULT_UNNAMED_ERRNO"), unnamedError}});
        finished = true;
        watcher.join();
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "8 covers written, 0 failed\n");
        for (int i = 0; i < Covers; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(readFile(coverOf(i)) == expected[i]);
            EXPECT_EQ(modeOf(coverOf(i)), EarlierMode);
            for (const QByteArray& read : std::as_const(seen[size_t(i)]))
                EXPECT_TRUE(read == earlierCover(i) || read == expected[i])
                    << "read " << read.size() << " bytes of " << expected[i].size();
        }
        EXPECT_EQ(leftovers(), QStringList());
    }
}

TEST_F(RenderSave, ReplacedCoversTakeTheirNamesOnlyAfterTheSync)
{
    // The process is ended right after its first sync: no name shows a new
    // cover yet, and nothing of the new ones is left behind.
    const QStringList pictures = writePicturesAndEarlierCovers(3);
    struct Run {
        const char* what;
        QStringList args;
        QString summary;
    };
    const Run runs[] = {
        {"a single cover", {"-o", "p0.cover.bmp", "p0.bmp"}, ""},
        {"a run of three", QStringList{"--jobs", "2", "-o", "{name}.cover.bmp"} + pictures,
         "0 covers written, 0 failed\n"},
    };
    for (const Run& r : runs) {
        for (const QString& unnamedError : TemporaryKinds) {
            SCOPED_TRACE(r.what);
            SCOPED_TRACE(temporaryKindName(unnamedError).toStdString());
            const RenderRun run = renderWithFaults(
                r.args, {{QStringLiteral("QUILLBOX_FAULT_SYNC_SIGNAL"), QString::number(SIGTERM)},
                         {QStringLiteral("QUILLBOX_FAULT_UNNAMED_ERRNO"), unnamedError}});
            EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.err.toStdString();
            EXPECT_EQ(run.err, r.summary);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(readFile(coverOf(i)), earlierCover(i)) << i;
            EXPECT_EQ(leftovers(), QStringList());
        }
    }
}

TEST_F(RenderSave, FailuresInABatchFailTheirOwnCoversAndKeepTheirFilesWhole)
{
    // Covers 1 and 2 replace files, cover 3 is new. A failed sync fails the
    // covers it was to make durable; a cover too large for the file-size
    // limit fails alone. The others are written all the same.
    const QStringList pictures = writePicturesAndEarlierCovers(3);
    QFile::remove(coverOf(2));
    const QByteArray manifest = R"([
  {"picture": "p0.bmp", "output": "p0.cover.bmp"},
  {"picture": "p1.bmp", "output": "p1.cover.bmp", "width": 400, "height": 300},
  {"picture": "p2.bmp", "output": "p2.cover.bmp"}
])";
    writeFile(path("m.json"), manifest);
    const auto writeError = [&](int cover, const char* reason) {
        return QStringLiteral(
                   "cover %1 (p%2.bmp): Stream write error. Could not write \"%3\": %4.\n")
            .arg(cover)
            .arg(cover - 1)
            .arg(coverOf(cover - 1), QString::fromLatin1(reason));
    };
    struct Case {
        const char* what;
        QMap<QString, QString> faults;
        QString err;
        QList<int> replaced; // the covers whose earlier files were replaced
    };
    const Case cases[] = {
        {"the sync fails",
         {{QStringLiteral("QUILLBOX_FAULT_SYNC_ERRNO"), QString::number(EIO)}},
         writeError(1, "Input/output error") + writeError(2, "Input/output error") +
             "1 cover written, 2 failed\n",
         {}},
        {"one cover is too large",
         {{QStringLiteral("QUILLBOX_FAULT_FILE_SIZE_LIMIT"), QString::number(100000)}},
         writeError(2, "File too large") + "2 covers written, 1 failed\n",
         {1}},
    };
    for (const Case& c : cases) {
        for (const QString& unnamedError : TemporaryKinds) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(temporaryKindName(unnamedError).toStdString());
            for (int i = 0; i < 2; ++i)
                writeFile(coverOf(i), earlierCover(i));
            QFile::remove(coverOf(2));
            QMap<QString, QString> faults = c.faults;
            faults[QStringLiteral("QUILLBOX_FAULT_UNNAMED_ERRNO")] = unnamedError;
            const RenderRun run = renderWithFaults(
                {"--jobs", "1", "--width", "64", "--height", "48", "--manifest", "m.json"}, faults);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, c.err);
            for (int i = 0; i < 2; ++i) {
                SCOPED_TRACE(i + 1);
                const QByteArray now = readFile(coverOf(i));
                if (c.replaced.contains(i + 1))
                    EXPECT_TRUE(now.startsWith("BM"));
                else
                    EXPECT_EQ(now, earlierCover(i));
            }
            EXPECT_TRUE(readFile(coverOf(2)).startsWith("BM"));
            EXPECT_EQ(leftovers(), QStringList());
        }
    }
}

TEST_F(RenderSave, ABatchSyncsItsReplacementsTogether)
{
    // A run waits for the disk once per group of replacements (eight covers
    // or more, but for the last), not once per cover; new files wait for
    // nothing, and a single cover syncs its own.
    const QStringList pictures = writePicturesAndEarlierCovers(70);
    const QStringList small = {"--width", "32", "--height", "24"};
    struct Run {
        const char* what;
        QStringList args;
        int mostSyncs;
        int leastSyncs;
    };
    const Run runs[] = {
        {"70 covers replacing files",
         small + QStringList{"--jobs", "2", "-o", "{name}.cover.bmp"} + pictures, 9, 1},
        {"70 new covers", small + QStringList{"--jobs", "2", "-o", "{name}.new.bmp"} + pictures, 0,
         0},
        {"a single cover replacing a file", small + QStringList{"-o", "p0.cover.bmp", "p0.bmp"}, 1,
         1},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.what);
        QFile::remove(path("syncs.log"));
        const RenderRun run = renderWithFaults(
            r.args, {{QStringLiteral("QUILLBOX_FAULT_SYNC_LOG"), path("syncs.log")}});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QStringList syncs = syncCalls();
        EXPECT_LE(syncs.size(), r.mostSyncs) << syncs.join(' ').toStdString();
        EXPECT_GE(syncs.size(), r.leastSyncs);
    }
    for (int i = 0; i < 70; ++i)
        EXPECT_TRUE(readFile(coverOf(i)).startsWith("BM")) << i;
}

TEST_F(RenderSave, AnEndingSignalLetsAWriteInPlaceFinish)
{
    // A file with two names is written in place; the signal comes after its
    // first bytes. The process ends once the file is whole, never between.
    writeFile(path("p.bmp"), pictureBmp(3));
    const QStringList size = {"--width", "320", "--height", "240"};
    ASSERT_EQ(renderWithFaults(size + QStringList{"-o", "expected.bmp", "p.bmp"}, {}).exitCode, 0);
    const QByteArray expected = readFile(path("expected.bmp"));
    const QByteArray earlier(expected.size() + 999, 'e');
    struct Run {
        const char* what;
        QStringList args;
        QString summary;
    };
    const Run runs[] = {
        {"a single cover", {"-o", "cover.bmp", "p.bmp"}, ""},
        {"a run of two",
         {"--jobs", "1", "-o", "{index}.bmp", "p.bmp", "p.bmp"},
         "1 cover written, 0 failed\n"},
    };
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (const Run& r : runs) {
            SCOPED_TRACE(strsignal(signal));
            SCOPED_TRACE(r.what);
            const QString target = r.args.contains("cover.bmp") ? "cover.bmp" : "1.bmp";
            QFile::remove(path(target));
            QFile::remove(path("other-name.bmp"));
            writeFile(path(target), earlier);
            ASSERT_EQ(::link(QFile::encodeName(path(target)).constData(),
                             QFile::encodeName(path("other-name.bmp")).constData()),
                      0);
            const RenderRun run = renderWithFaults(
                size + r.args,
                {{QStringLiteral("QUILLBOX_FAULT_INPLACE_SIGNAL"), QString::number(signal)}});
            EXPECT_EQ(run.exitCode, 128 + signal) << run.err.toStdString();
            EXPECT_TRUE(readFile(path("other-name.bmp")) == expected)
                << "the file holds " << readFile(path("other-name.bmp")).size() << " bytes";
        }
    }
}

TEST_F(RenderSave, WritersOfOneFileInPlaceTakeTurns)
{
    // While another writer holds the file, a save waits and changes nothing;
    // then it writes the whole cover.
    writeFile(path("p.bmp"), pictureBmp(4));
    const QStringList size = {"--width", "320", "--height", "240"};
    ASSERT_EQ(renderWithFaults(size + QStringList{"-o", "expected.bmp", "p.bmp"}, {}).exitCode, 0);
    const QByteArray earlier = "the earlier cover";
    writeFile(path("cover.bmp"), earlier);
    ASSERT_EQ(::link(QFile::encodeName(path("cover.bmp")).constData(),
                     QFile::encodeName(path("other-name.bmp")).constData()),
              0);
    const int held = ::open(QFile::encodeName(path("cover.bmp")).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    RenderRun run;
    std::thread save([&] {
        run = renderWithFaults(size + QStringList{"-o", "cover.bmp", "p.bmp"}, {});
    });
    // Long enough for an unlocked save to be written over and over.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_EQ(readFile(path("cover.bmp")), earlier);
    ::flock(held, LOCK_UN);
    ::close(held);
    save.join();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(readFile(path("other-name.bmp")) == readFile(path("expected.bmp")));
}

TEST_F(RenderSave, InterruptedSystemCallsAreTriedAgain)
{
    // On network and FUSE file systems a signal can cut a sync, a rename or
    // a link short: the save goes on.
    const QStringList pictures = writePicturesAndEarlierCovers(3);
    const QStringList small = {"--width", "64", "--height", "48"};
    struct Run {
        const char* what;
        QStringList args;
    };
    const Run runs[] = {
        {"a new cover", small + QStringList{"-o", "new.bmp", "p0.bmp"}},
        {"a replacing cover", small + QStringList{"-o", "p0.cover.bmp", "p0.bmp"}},
        {"a replacing batch",
         small + QStringList{"--jobs", "2", "-o", "{name}.cover.bmp"} + pictures},
    };
    for (const Run& r : runs) {
        for (const QString& unnamedError : TemporaryKinds) {
            SCOPED_TRACE(r.what);
            SCOPED_TRACE(temporaryKindName(unnamedError).toStdString());
            QFile::remove(path("new.bmp"));
            for (int i = 0; i < 3; ++i)
                writeFile(coverOf(i), earlierCover(i));
            const RenderRun run = renderWithFaults(
                r.args, {{QStringLiteral("QUILLBOX_FAULT_INTERRUPT"), "1"},
                         {QStringLiteral("QUILLBOX_FAULT_UNNAMED_ERRNO"), unnamedError}});
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            if (r.args.contains("new.bmp"))
                EXPECT_TRUE(readFile(path("new.bmp")).startsWith("BM"));
            else
                EXPECT_TRUE(readFile(coverOf(0)).startsWith("BM"));
            EXPECT_EQ(leftovers(), QStringList());
        }
    }
}

TEST_F(RenderSave, AFileThatCannotTakeItsNameFailsAndLeavesNothing)
{
    // The last steps of a save fail: the rename of a replacement, the close
    // of a new file (where a write the system had buffered fails). The save
    // fails with the reason, the earlier file stays whole, and neither the
    // cover nor a hidden copy stays behind.
    writeFile(path("p.bmp"), pictureBmp(5));
    const QByteArray earlier = "the earlier cover";
    struct Case {
        const char* what;
        const char* output;
        QString fault;
        QString message; // %1 the output's path
    };
    const Case cases[] = {
        {"a replacement that cannot be renamed", "cover.bmp", "QUILLBOX_FAULT_RENAME_ERRNO",
         "Cannot create file \"%1\". Input/output error.\n"},
        {"a new cover whose close fails", "new.bmp", "QUILLBOX_FAULT_CLOSE_ERRNO",
         "Stream write error. Could not write \"%1\": Input/output error.\n"},
    };
    for (const Case& c : cases) {
        for (const QString& unnamedError : TemporaryKinds) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(temporaryKindName(unnamedError).toStdString());
            writeFile(path("cover.bmp"), earlier);
            QFile::remove(path("new.bmp"));
            const RenderRun run =
                renderWithFaults({"-o", c.output, "p.bmp"},
                                 {{c.fault, QString::number(EIO)},
                                  {QStringLiteral("QUILLBOX_FAULT_UNNAMED_ERRNO"), unnamedError}});
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, c.message.arg(path(c.output)));
            EXPECT_EQ(readFile(path("cover.bmp")), earlier);
            EXPECT_EQ(entriesOf(dir.path()), (QStringList{"cover.bmp", "p.bmp"}));
        }
    }
}

TEST_F(RenderSave, AnUnnamedFileIsNamedThroughProcWhereItCannotBeLinkedItself)
{
    // Without the privilege to link a descriptor, some kernels answer ENOENT.
    writeFile(path("p.bmp"), pictureBmp(6));
    for (const int error : {ENOENT, EPERM}) {
        SCOPED_TRACE(strerror(error));
        QFile::remove(path("new.bmp"));
        const RenderRun run = renderWithFaults(
            {"-o", "new.bmp", "p.bmp"},
            {{QStringLiteral("QUILLBOX_FAULT_LINK_EMPTY_PATH_ERRNO"), QString::number(error)}});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(readFile(path("new.bmp")).startsWith("BM"));
    }
}

TEST_F(RenderSave, ABatchWaitingForASlowDiskHoldsABoundedNumberOfFiles)
{
    // Each replacement waiting for its group's sync holds a descriptor: with
    // a slow disk, a batch that made covers faster than they are committed
    // would run out of them.
    constexpr int Covers = 240;
    const QStringList pictures = writePicturesAndEarlierCovers(Covers);
    const RenderRun run = renderWithFaults(
        QStringList{"--width", "16", "--height", "12", "--jobs", "2", "-o", "{name}.cover.bmp"} +
            pictures,
        {{QStringLiteral("QUILLBOX_FAULT_SYNC_DELAY_MS"), "700"},
         {QStringLiteral("QUILLBOX_FAULT_OPEN_FILES_LIMIT"), "180"}});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, QStringLiteral("%1 covers written, 0 failed\n").arg(Covers));
    for (int i = 0; i < Covers; ++i)
        EXPECT_TRUE(readFile(coverOf(i)).startsWith("BM")) << i;
}

TEST_F(RenderSave, AFailedReplacementIsGoneBeforeItsFailureIsTold)
{
    // Three replacements of one group fail to take their names. When each
    // failure is told, that cover's hidden copy is gone already: only those
    // of the covers still to be told remain.
    const QStringList pictures = writePicturesAndEarlierCovers(3);
    const RenderRun run = renderWithFaults(
        QStringList{"--width", "16", "--height", "12", "--jobs", "1", "-o", "{name}.cover.bmp"} +
            pictures,
        {{QStringLiteral("QUILLBOX_FAULT_UNNAMED_ERRNO"), QString::number(EOPNOTSUPP)},
         {QStringLiteral("QUILLBOX_FAULT_RENAME_ERRNO"), QString::number(EIO)},
         {QStringLiteral("QUILLBOX_FAULT_LEFTOVER_LOG"), path("leftovers.log")}});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.count("Input/output error"), 3) << run.err.toStdString();
    EXPECT_EQ(QString::fromLatin1(readFile(path("leftovers.log"))).split('\n', Qt::SkipEmptyParts),
              (QStringList{"2", "1", "0", "0"}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readFile(coverOf(i)), earlierCover(i));
}

namespace {

// An access control list as the system stores it (system.posix_acl_access):
// the owner rw-, user 1234 r--, the group r--, the mask r--, others ---.
QByteArray accessControlList()
{
    struct Entry {
        uint16_t tag;
        uint16_t permissions;
        uint32_t id;
    };
    constexpr uint32_t NoId = 0xFFFFFFFF;
    const Entry entries[] = {
        {0x01, 6, NoId}, {0x02, 4, 1234}, {0x04, 4, NoId}, {0x10, 4, NoId}, {0x20, 0, NoId}};
    const uint32_t version = 2;
    QByteArray bytes(reinterpret_cast<const char*>(&version), sizeof version);
    bytes.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return bytes;
}

QByteArray attribute(const QString& file, const char* name)
{
    QByteArray value(4096, '\0');
    const ssize_t size =
        ::getxattr(QFile::encodeName(file).constData(), name, value.data(), size_t(value.size()));
    return size < 0 ? QByteArray("(none)") : value.left(size);
}

bool setAttribute(const QString& file, const char* name, const QByteArray& value)
{
    return ::setxattr(QFile::encodeName(file).constData(), name, value.constData(),
                      size_t(value.size()), 0) == 0;
}

} // namespace

TEST_F(RenderSave, AReplacementKeepsTheExtendedAttributesOfTheFileItReplaces)
{
    writeFile(path("p.bmp"), pictureBmp(7));
    const QByteArray acl = accessControlList();
    const auto earlierWithAttributes = [&] {
        writeFile(path("cover.bmp"), "the earlier cover");
        return setAttribute(path("cover.bmp"), "user.tag", "blue") &&
               setAttribute(path("cover.bmp"), "system.posix_acl_access", acl);
    };
    if (!earlierWithAttributes())
        GTEST_SKIP() << "the test folder's file system takes no user attributes or ACLs";
    for (const QString& unnamedError : TemporaryKinds) {
        SCOPED_TRACE(temporaryKindName(unnamedError).toStdString());
        ASSERT_TRUE(earlierWithAttributes());
        const RenderRun run =
            renderWithFaults({"-o", "cover.bmp", "p.bmp"},
                             {{QStringLiteral("QUILLBOX_FAULT_UNNAMED_ERRNO"), unnamedError}});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QString());
        EXPECT_TRUE(readFile(path("cover.bmp")).startsWith("BM"));
        EXPECT_EQ(attribute(path("cover.bmp"), "user.tag"), "blue");
        EXPECT_EQ(attribute(path("cover.bmp"), "system.posix_acl_access").toHex(), acl.toHex());
    }
    // Where they cannot be set, the save stands and says so.
    struct Run {
        QStringList args;
        QString err;
    };
    const QString note = QStringLiteral("\"%1\" was saved without some extended attributes of the "
                                        "file it replaced: user.tag (Operation not permitted)\n")
                             .arg(path("cover.bmp"));
    const Run runs[] = {
        {{"-o", "cover.bmp", "p.bmp"}, note},
        {{"--manifest", "m.json"}, "cover 2 (p.bmp): " + note + "2 covers written, 0 failed\n"},
    };
    writeFile(path("m.json"), R"([{"picture": "p.bmp", "output": "other.bmp"},
                                  {"picture": "p.bmp", "output": "cover.bmp"}])");
    for (const Run& r : runs) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        QFile::remove(path("cover.bmp"));
        writeFile(path("cover.bmp"), "the earlier cover");
        ASSERT_TRUE(setAttribute(path("cover.bmp"), "user.tag", "blue"));
        const RenderRun run = renderWithFaults(
            r.args, {{QStringLiteral("QUILLBOX_FAULT_SETXATTR_ERRNO"), QString::number(EPERM)}});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, r.err);
        EXPECT_TRUE(readFile(path("cover.bmp")).startsWith("BM"));
    }
}

TEST_F(RenderSave, HiddenFilesLeftByKilledRunsGoWithTheNextSaveInTheirFolder)
{
    writeFile(path("p.bmp"), pictureBmp(9));
    writeFile(path("cover.bmp"), "the earlier cover");
    // A run killed outright mid-save, where the file system has no unnamed
    // files, leaves its hidden file.
    const RenderRun killed = renderWithFaults(
        {"-o", "cover.bmp", "p.bmp"},
        {{QStringLiteral("QUILLBOX_FAULT_UNNAMED_ERRNO"), QString::number(EOPNOTSUPP)},
         {QStringLiteral("QUILLBOX_FAULT_SIGNAL"), QString::number(SIGKILL)}});
    EXPECT_EQ(killed.exitCode, -1);
    const QStringList leftBehind = leftovers();
    ASSERT_EQ(leftBehind.size(), 1);
    EXPECT_EQ(readFile(path("cover.bmp")), "the earlier cover");

    // Others of ended processes like it; names that are not ours to remove.
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const QString endedTag = QStringLiteral(".quillbox-%1-").arg(ended);
    writeFile(path(endedTag + "abc"), "left by an ended run");
    const QStringList kept = {
        QStringLiteral(".quillbox-%1-abc").arg(getpid()), // a process that runs
        ".quillbox-1x2-abc", ".quillbox--abc", QStringLiteral(".quillbox-%1").arg(ended),
        ".quillbox-abc"};
    for (const QString& name : kept)
        writeFile(path(name), "not left over");
    ASSERT_TRUE(QDir(dir.path()).mkdir(endedTag + "folder"));

    const RenderRun next = renderWithFaults({"-o", "cover.bmp", "p.bmp"}, {});
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    QStringList expected = kept + QStringList{endedTag + "folder"};
    expected.sort();
    QStringList remaining = leftovers();
    remaining.sort();
    EXPECT_EQ(remaining, expected);
    EXPECT_TRUE(readFile(path("cover.bmp")).startsWith("BM"));
}

TEST_F(RenderSave, AnInterruptedBatchCountsTheCoversThatTookTheirNames)
{
    // The signal comes as the first cover takes its name, and the process
    // has all the time it needs to end before that cover is counted: its
    // summary counts the cover all the same, and the failure before it.
    const QStringList pictures = writePicturesAndEarlierCovers(9);
    writeFile(path("m.json"), R"([{"picture": "missing.bmp", "output": "n0.bmp"},
        {"picture": "p0.bmp", "output": "n1.bmp"}, {"picture": "p1.bmp", "output": "n2.bmp"}])");
    struct Run {
        const char* what;
        QStringList args;
        QString summary;
        QStringList written; // the files that hold a new cover
        QStringList absent;
    };
    const Run runs[] = {
        {"new covers after one that failed",
         {"--jobs", "1", "--manifest", "m.json"},
         QStringLiteral("cover 1 (missing.bmp): Cannot open file \"%1\". No such file or "
                        "directory.\n1 cover written, 1 failed\n")
             .arg(path("missing.bmp")),
         {path("n1.bmp")},
         {path("n0.bmp"), path("n2.bmp")}},
        {"a group of replacements taking their names",
         QStringList{"--jobs", "1", "-o", "{name}.cover.bmp"} + pictures,
         "1 cover written, 0 failed\n",
         {coverOf(0)},
         {}},
    };
    for (const Run& r : runs) {
        for (const QString& unnamedError : TemporaryKinds) {
            SCOPED_TRACE(r.what);
            SCOPED_TRACE(temporaryKindName(unnamedError).toStdString());
            for (int i = 0; i < pictures.size(); ++i)
                writeFile(coverOf(i), earlierCover(i));
            for (const char* name : {"n0.bmp", "n1.bmp", "n2.bmp"})
                QFile::remove(path(name));
            const RenderRun run = renderWithFaults(
                r.args, {{QStringLiteral("QUILLBOX_FAULT_NAMED_SIGNAL"), QString::number(SIGTERM)},
                         {QStringLiteral("QUILLBOX_FAULT_UNNAMED_ERRNO"), unnamedError}});
            EXPECT_EQ(run.exitCode, 128 + SIGTERM) << run.err.toStdString();
            EXPECT_EQ(run.err, r.summary);
            for (const QString& file : r.written)
                EXPECT_TRUE(readFile(file).startsWith("BM")) << file.toStdString();
            for (const QString& file : r.absent)
                EXPECT_FALSE(QFile::exists(file)) << file.toStdString();
            for (int i = 0; i < pictures.size(); ++i) {
                if (!r.written.contains(coverOf(i))) {
                    EXPECT_EQ(readFile(coverOf(i)), earlierCover(i)) << i;
                }
            }
            EXPECT_EQ(leftovers(), QStringList());
        }
    }
}
