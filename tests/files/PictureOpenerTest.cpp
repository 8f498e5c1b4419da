#include "PictureOpener.h"

#include "ChildProbe.h"
#include "CoverBmpWriter.h"
#include "FileBytes.h"
#include "JpegDecoder.h"
#include "JpegFixtures.h"
#include "Messages.h"
#include "PictureBytes.h"
#include "ProcessState.h"
#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quill;
using namespace quill::test;

namespace {} // namespace

TEST(PictureOpener, JpegIsKnownByItsContentWhateverTheName)
{
    QTemporaryDir dir;
    const QByteArray jpeg = makeJpeg({37, 29, JpegKind::YCbCr420});
    const Surface expected = *decodeJpeg(jpeg);
    for (const char* name : {"photo.jpg", "photo.bmp", "photo"}) {
        SCOPED_TRACE(name);
        writeFile(dir.filePath(name), jpeg);
        const Surface opened = openPictureFile(dir.filePath(name));
        EXPECT_TRUE(samePixels(opened, expected));
    }
}

TEST(PictureOpener, EmptyFileIsAnEmptyPicture)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("empty.jpg"), QByteArray());
    const Surface opened = openPictureFile(dir.filePath("empty.jpg"));
    EXPECT_EQ(opened.width(), 0);
    EXPECT_EQ(opened.height(), 0);
}

TEST(PictureOpener, FailuresCarryTheMessageTheUserSees)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("plain"), "a regular file");
    writeFile(dir.filePath("picture.png"), pngBytes());
    writeFile(dir.filePath("notes.jpg"),
              "This is a text file, long enough to have a bitmap header.");
    QByteArray huge = makeJpeg({8, 8, JpegKind::YCbCr420});
    const int frame = findFrameHeader(huge);
    for (int at : {frame + 5, frame + 7}) { // height, then width: 65500
        huge[at] = char(0xFF);
        huge[at + 1] = char(0xDC);
    }
    writeFile(dir.filePath("huge.bmp"), huge);

    const struct {
        QString path;
        QString message;
    } cases[] = {
        {dir.filePath("missing.jpg"),
         msg::cannotOpenFile(dir.filePath("missing.jpg"), "No such file or directory")},
        {dir.filePath("plain/picture.jpg"),
         msg::cannotOpenFile(dir.filePath("plain/picture.jpg"), "Not a directory")},
        {dir.path(), msg::cannotOpenFile(dir.path(), "Not a regular file")},
        // Opens, but reading from offset 0 fails.
        {"/proc/self/mem", msg::streamReadError()},
        {dir.filePath("picture.png"), msg::bitmapNotValid()},
        {dir.filePath("notes.jpg"), msg::bitmapNotValid()},
        // Too large as a JPEG: the bitmap attempt is not made.
        {dir.filePath("huge.bmp"), msg::bitmapTooLarge(65500, 65500)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(failureOf([&] { openPictureFile(c.path); }), c.message);
    }
}

TEST(PictureOpener, TheFileBoundHoldsTheLargestBitmapWithinTheLimit)
{
    // The widest one-row bitmap within the limit, stored at 32 bits a pixel
    // after the largest headers, is the most bytes a picture can use.
    int64_t widest = MaxBitmapBytes / 3;
    while (bitmapStorageBytes(widest, 1) > MaxBitmapBytes)
        --widest;
    const int64_t largestUse = 14 + 124 + 4 * widest;
    EXPECT_LE(largestUse, MaxPictureFileBytes);
    EXPECT_LT(MaxPictureFileBytes - largestUse, 2048); // and not much more
}

TEST(PictureOpener, RefusesAFileLargerThanAnyPictureBeforeReadingIt)
{
    QTemporaryDir dir;
    struct Case {
        qint64 size;
        QString message;
    };
    // Sparse files of zeros, no disk used: at the bound the file is read, and
    // its first bytes already say it is no picture; past it, nothing is read.
    const Case cases[] = {
        {MaxPictureFileBytes, msg::bitmapNotValid()},
        {MaxPictureFileBytes + 1, msg::pictureFileTooLarge(MaxPictureFileBytes)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QString path = dir.filePath("sparse.bmp");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(file.resize(c.size));
        file.close();
        const ChildReport report = runInChild(
            [&] { return failureOf([&] { openPictureFile(path); }).value_or("").toStdString(); },
            10000);
        ASSERT_TRUE(report.finished) << report.outcome;
        EXPECT_EQ(report.outcome, c.message.toStdString());
        EXPECT_LT(report.peakGrowthBytes, qint64(64) << 20);
    }
}

TEST(PictureOpener, OnlyARegularFileIsRead)
{
    // Each is refused at once, in a child that could otherwise wait for a
    // writer that never comes or read without end.
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.jpg");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, dir.filePath("link to pipe.jpg")));
    for (const QString& path : {fifo, dir.filePath("link to pipe.jpg"), QStringLiteral("/dev/zero"),
                                QStringLiteral("/dev/null"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const ChildReport report = runInChild(
            [&] { return failureOf([&] { openPictureFile(path); }).value_or("").toStdString(); },
            10000);
        ASSERT_TRUE(report.finished) << report.outcome;
        EXPECT_EQ(report.outcome, msg::cannotOpenFile(path, "Not a regular file").toStdString());
    }
}

TEST(PictureStream, ReadsAPictureFromAPipe)
{
    const Surface original = patternSurface(5, 3);
    const QByteArray bmp = encodeCoverBmp(original);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], bmp.constData(), size_t(bmp.size())), bmp.size());
    close(ends[1]);
    EXPECT_TRUE(samePixels(openPictureStream(ends[0]), original));
    close(ends[0]);
}

TEST(PictureStream, StopsAtItsBound)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const QByteArray bytes = "BM" + QByteArray(299, '\0');
    ASSERT_EQ(write(ends[1], bytes.constData(), size_t(bytes.size())), bytes.size());
    close(ends[1]);
    EXPECT_EQ(failureOf([&] { readPictureStream(ends[0], 300); }), msg::pictureFileTooLarge(300));
    close(ends[0]);

    // Exactly at the bound the stream is read whole.
    ASSERT_EQ(pipe(ends), 0);
    const QByteArray atBound = bytes.left(300);
    ASSERT_EQ(write(ends[1], atBound.constData(), size_t(atBound.size())), atBound.size());
    close(ends[1]);
    EXPECT_EQ(readPictureStream(ends[0], 300), atBound);
    close(ends[0]);
}

TEST(PictureOpener, RefusingAPipeLeavesItUnopened)
{
    // A writer waits in open() until a reader opens the pipe: opening it
    // only to refuse it would let the writer go on. The pipe is refused once
    // the writer really waits there, and the writer must still wait after,
    // whether a picture or a manifest's bytes are read.
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.jpg");
    const QByteArray fifo = QFile::encodeName(pipe);
    ASSERT_EQ(mkfifo(fifo.constData(), 0600), 0);
    struct Reader {
        const char* what;
        std::function<void()> read;
    };
    const Reader readers[] = {
        {"a picture", [&] { openPictureFile(pipe); }},
        {"bounded bytes", [&] { readBoundedFile(pipe, 1000); }},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.what);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::open(fifo.constData(), O_WRONLY);
            _exit(0);
        }
        EXPECT_TRUE(waitUntilSleepingInOpen(writer));
        EXPECT_EQ(failureOf(reader.read), msg::cannotOpenFile(pipe, "Not a regular file"));
        EXPECT_TRUE(sleepsInOpen(writer)) << "the writer got past open()";
        // Lets the writer go.
        const int released = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
        int status = 0;
        waitpid(writer, &status, 0);
        close(released);
    }
}

TEST(PictureStream, EndlessZerosEndAtOnce)
{
    // Data that starts as neither a JPEG nor a bitmap is no picture whatever
    // follows: reading stops there instead of at the bound.
    const ChildReport report = runInChild(
        [] {
            const int zeros = open("/dev/zero", O_RDONLY);
            return failureOf([&] { openPictureStream(zeros); }).value_or("").toStdString();
        },
        10000);
    ASSERT_TRUE(report.finished) << report.outcome;
    EXPECT_EQ(report.outcome, msg::bitmapNotValid().toStdString());
    EXPECT_LT(report.peakGrowthBytes, qint64(64) << 20);
}

TEST(PictureOpener, ShortNonJpegIsAStreamReadError)
{
    QTemporaryDir dir;
    // The last is a whole picture of one pixel to Qt's readers, but no JPEG
    // or bitmap.
    for (const QByteArray& bytes :
         {QByteArray(1, 'B'), QByteArray(2, 'B'), QByteArray(13, 'B'), QByteArray("P1\n1 1\n1")}) {
        SCOPED_TRACE(bytes.toStdString());
        writeFile(dir.filePath("short.bmp"), bytes);
        EXPECT_EQ(failureOf([&] { openPictureFile(dir.filePath("short.bmp")); }),
                  msg::streamReadError());
        EXPECT_EQ(failureOf([&] { openPictureBytes(bytes); }), msg::streamReadError());
    }
}

TEST(PictureOpener, BitmapIsReadAfterTheJpegAttemptFails)
{
    QTemporaryDir dir;
    const Surface original = patternSurface(5, 3);
    writeFile(dir.filePath("bitmap.jpg"), encodeCoverBmp(original));
    EXPECT_TRUE(samePixels(openPictureFile(dir.filePath("bitmap.jpg")), original));
}
