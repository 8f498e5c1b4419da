// How the renderer's saves end when something goes wrong under them: the
// system refuses the temporary file or the sync, or the process is told to
// end part-way; and how a run of several covers makes its replacements
// durable together. The faults come from a library preloaded into the
// renderer (SaveFaults.cpp).

#include "RenderFixtures.h"
#include "RenderProcess.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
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
         "1 covers written, 0 failed\n"},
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
             "1 covers written, 2 failed\n",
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
                        "directory.\n1 covers written, 1 failed\n")
             .arg(path("missing.bmp")),
         {path("n1.bmp")},
         {path("n0.bmp"), path("n2.bmp")}},
        {"a group of replacements taking their names",
         QStringList{"--jobs", "1", "-o", "{name}.cover.bmp"} + pictures,
         "1 covers written, 0 failed\n",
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
