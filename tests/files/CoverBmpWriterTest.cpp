/*
 * Checks the cover's BMP encoding byte by byte, then the way it reaches a device or a named file.
 * The encoding tests pin down headers, row order and padding, with Qt's reader as a second
 * opinion; the file tests can then use encodeCoverBmp as the expected content. Failures are
 * provoked with a device that runs out of room, with paths that cannot be created and with a
 * file-size limit. Files live in a temporary directory of each test's own, whose listing shows
 * whether anything was left behind.
 */
#include "CoverBmpWriter.h"

#include "CoverFile.h"
#include "FileNameBytes.h"
#include "Messages.h"
#include "SystemReason.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quill;
using namespace quill::test;

namespace {

// Reads a little-endian number of up to 4 bytes, highest byte first: 36 00 00 00 in hex gives 54.
// The cast to uint8_t matters, since a negative char would otherwise set all the higher bits. The
// caller must make sure that the bytes exist.
uint32_t le(const QByteArray& b, int at, int size)
{
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i)
        v = (v << 8) | uint8_t(b[at + i]);
    return v;
}

// A device that takes only the first `room` bytes it is given.
class ShortDevice : public QBuffer {
public:
    explicit ShortDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        // A write that crosses the limit is cut short and reports the smaller count; only the next
        // one fails. With room for 10, a first write of 54 bytes returns 10 and the following one
        // -1, so a writer has to notice both.
        const qint64 take = std::min(len, room_ - pos());
        if (take <= 0)
            return -1;
        return QBuffer::writeData(data, take);
    }

private:
    qint64 room_;
};

} // namespace

TEST(CoverBmp, HeadersFollowTheLayout)
{
    // Rows are 3 bytes a pixel, padded to a multiple of 4: 801 pixels take 2403 bytes and are
    // stored as 2404, while 800 need no padding.
    const struct {
        int32_t width, height;
        uint32_t rowBytes;
    } cases[] = {{800, 600, 2400}, {801, 600, 2404}, {1, 1, 4}, {2, 3, 8}, {3, 1, 12}, {5, 2, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const QByteArray bmp = encodeCoverBmp(Surface(c.width, c.height));
        const uint32_t imageBytes = c.rowBytes * uint32_t(c.height);
        // Fatal on purpose: the header reads below index straight into the array and need its full
        // length.
        ASSERT_EQ(uint32_t(bmp.size()), 54 + imageBytes);
        EXPECT_EQ(bmp.left(2), QByteArray("BM"));
        EXPECT_EQ(le(bmp, 2, 4), 54 + imageBytes);
        EXPECT_EQ(le(bmp, 6, 2), 0u);
        EXPECT_EQ(le(bmp, 8, 2), 0u);
        EXPECT_EQ(le(bmp, 10, 4), 54u);
        EXPECT_EQ(le(bmp, 14, 4), 40u);
        EXPECT_EQ(le(bmp, 18, 4), uint32_t(c.width));
        // The height is stored as a positive number, which in a BMP means that the bottom row
        // comes first.
        EXPECT_EQ(le(bmp, 22, 4), uint32_t(c.height));
        EXPECT_EQ(le(bmp, 26, 2), 1u);
        EXPECT_EQ(le(bmp, 28, 2), 24u);
        EXPECT_EQ(le(bmp, 30, 4), 0u);
        EXPECT_EQ(le(bmp, 34, 4), imageBytes);
        for (int at : {38, 42, 46, 50})
            EXPECT_EQ(le(bmp, at, 4), 0u) << "offset " << at;
    }
    EXPECT_EQ(encodeCoverBmp(Surface(1, 1)).size(), 58);
}

TEST(CoverBmp, RowsAreBottomUpAndPaddedWithZeros)
{
    const int32_t w = 5, h = 3; // 15 pixel bytes and 1 padding byte a row
    const QByteArray bmp = encodeCoverBmp(patternSurface(w, h));
    ASSERT_EQ(bmp.size(), 54 + 16 * h);
    for (int32_t y = 0; y < h; ++y) {
        // With h = 3 the rows y = 0, 1, 2 start at 86, 70 and 54.
        const int row = 54 + 16 * (h - 1 - y); // the top row is stored last
        for (int32_t x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(uint8_t(bmp[row + 3 * x + c]), patternByte(x, y, c))
                    << "pixel " << x << ", " << y << " channel " << c;
        EXPECT_EQ(bmp[row + 15], 0);
    }
}

TEST(CoverBmp, ReadsBackPixelForPixel)
{
    // Qt's own BMP reader as an independent check of the whole file.
    for (const auto& [w, h] : {std::pair{801, 7}, std::pair{1, 1}, std::pair{6, 5}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const Surface cover = patternSurface(w, h);
        const QImage back = QImage::fromData(encodeCoverBmp(cover), "BMP");
        // A failed decode gives a null image, so the size must match before any pixel is read.
        ASSERT_EQ(back.size(), QSize(w, h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(back.pixel(x, y),
                          qRgb(patternByte(x, y, 2), patternByte(x, y, 1), patternByte(x, y, 0)))
                    << x << ", " << y;
    }
}

TEST(CoverBmp, EmptyCoverWritesNothing)
{
    // A cover with either side zero gives no bytes at all, not even the 54 of the headers.
    EXPECT_TRUE(encodeCoverBmp(Surface()).isEmpty());
    EXPECT_TRUE(encodeCoverBmp(Surface(0, 600)).isEmpty());
    EXPECT_TRUE(encodeCoverBmp(Surface(800, 0)).isEmpty());

    QTemporaryDir dir;
    const QString path = dir.filePath("empty.bmp");
    writeFile(path, "an earlier cover");
    // Saving an empty cover still replaces the earlier content: the file stays, with length 0.
    writeCoverFile(path, Surface());
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
}

TEST(CoverBmp, ReportsADeviceThatStopsTakingBytes)
{
    const Surface cover = patternSurface(7, 4); // 54 + 4 * 24 bytes
    // The limits fall at the joints of the 150-byte file: nothing, inside the headers, one byte
    // short of them, headers only, one byte short of the first row (54 + 23), and one byte short
    // of the end.
    for (qint64 room : {0, 10, 53, 54, 77, 149}) {
        SCOPED_TRACE(room);
        ShortDevice device(room);
        EXPECT_FALSE(writeCoverBmp(device, cover));
    }
    ShortDevice enough(150);
    EXPECT_TRUE(writeCoverBmp(enough, cover));
}

TEST(CoverFile, ReplacesAnExistingFileWhateverItsName)
{
    QTemporaryDir dir;
    const Surface cover = patternSurface(9, 4);
    for (const char* name : {"cover.bmp", "Cover cat.jpg", "no extension"}) {
        SCOPED_TRACE(name);
        const QString path = dir.filePath(name);
        // The new file has 54 + 4 * 28 = 166 bytes, so an old tail left in place would show in the
        // comparison. The extension has no say in the format: the .jpg name gets BMP bytes too.
        writeFile(path, QByteArray(5000, 'x')); // longer than the new file
        writeCoverFile(path, cover);
        EXPECT_EQ(readFile(path), encodeCoverBmp(cover));
    }
    EXPECT_EQ(entriesOf(dir.path()).size(), 3); // nothing else left behind
}

TEST(CoverFile, ANameThatIsNotUtf8IsWrittenByItsOwnBytes)
{
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const Surface cover = patternSurface(5, 3);
    // The last name holds one valid two-byte character followed by a lone lead byte, so only part
    // of it is valid UTF-8.
    for (const char* name : {"\xff.bmp", "caf\xe9.bmp", "\xd0\x9e\xd0.bmp"}) {
        SCOPED_TRACE(name);
        const QByteArray bytes = folder + '/' + name;
        // Once new, once replacing the file the first save made.
        for (int save = 0; save < 2; ++save)
            writeCoverFile(fileNameFromBytes(bytes), cover);
        QFile written(QString::fromLocal8Bit(bytes));
        // Opening by the raw bytes proves that the name on disk is exact; a QString decoded from
        // them may have lost some. QFile only wraps the descriptor, and closes it because of
        // AutoCloseHandle.
        const int fd = open(bytes.constData(), O_RDONLY);
        ASSERT_GE(fd, 0) << "no file of that name";
        ASSERT_TRUE(written.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        EXPECT_EQ(written.readAll(), encodeCoverBmp(cover));
    }
}

TEST(CoverFile, CannotCreateGivesThePathAndTheTrimmedReason)
{
    // These paths fail for everyone, root included; the targets that fail
    // for want of permission are in SaveTargetTest.
    QTemporaryDir dir;
    writeFile(dir.filePath("plain"), "a regular file");
    const struct {
        QString path;
        QString reason;
    } cases[] = {
        {dir.filePath("plain/cover.bmp"), "Not a directory"},
        {dir.filePath("missing/cover.bmp"), "No such file or directory"},
        {"/proc/quillbox-test/cover.bmp", "No such file or directory"},
        {dir.path(), "Is a directory"},
        {"", "No file name specified"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(failureOf([&] { writeCoverFile(c.path, patternSurface(3, 3)); }),
                  msg::cannotCreateFile(c.path, c.reason));
    }
    // The failed saves must leave neither a partial nor a temporary file, and must not touch the
    // regular file used as a directory.
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"plain"});
    EXPECT_EQ(readFile(dir.filePath("plain")), "a regular file");
}

// Blanks, line breaks and dots are stripped from the end in any mixture, so "Odd . . ." becomes
// "Odd". Dots inside the text stay, and a reason made only of such characters becomes empty.
TEST(CoverFile, SystemReasonLosesTrailingBlanksBreaksAndDots)
{
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {
        {"Permission denied", "Permission denied"},
        {"Permission denied.", "Permission denied"},
        {"Disk full. \r\n", "Disk full"},
        {"Odd . . .", "Odd"},
        {"v1.2 failed", "v1.2 failed"},
        {" .\n", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trimmedSystemReason(QString::fromUtf8(c.given)), QString::fromUtf8(c.kept))
            << c.given;
}

TEST(CoverFile, WriteFailingPartWayKeepsTheEarlierFile)
{
    // A file-size limit makes the system refuse the write part-way, as a full
    // disk would. It is set in a child process, which reports by exit code:
    // 0 for the expected message, 1 for another, 2 for no failure. A file of
    // two names is written in place, where the limit must stop the
    // reservation before any earlier byte changes.
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "a second hard link" : "one link");
        QTemporaryDir dir;
        const QString path = dir.filePath("cover.bmp");
        const QByteArray earlier = "the earlier cover";
        writeFile(path, earlier);
        if (linked) {
            // A second name for the same file: replacing the file by a rename would leave this
            // name with the old content.
            ASSERT_EQ(link(QFile::encodeName(path).constData(),
                           QFile::encodeName(dir.filePath("other.bmp")).constData()),
                      0);
        }

        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // By default SIGXFSZ would kill the child at the limit. Ignored, it lets the write
            // fail with "File too large", which the message must carry.
            std::signal(SIGXFSZ, SIG_IGN);
            // The cover needs 54 + 100 * 300 = 30054 bytes, well past 4096. The hard limit is
            // lowered as well, which an ordinary process cannot undo, so this must stay in the
            // child.
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            const std::optional<QString> message =
                failureOf([&] { writeCoverFile(path, patternSurface(100, 100)); });
            const QString expected =
                QStringLiteral("Stream write error. Could not write \"%1\": File too large")
                    .arg(path);
            // _exit skips destructors and exit handlers; a normal return would let the child's
            // copy of dir delete the directory that the parent still examines.
            _exit(!message ? 2 : *message == expected ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Tells a child killed by a signal from one that reported an exit code.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(readFile(path), earlier);
        // No temporary file left.
        EXPECT_EQ(entriesOf(dir.path()),
                  (linked ? QStringList{"cover.bmp", "other.bmp"} : QStringList{"cover.bmp"}));
    }
}
