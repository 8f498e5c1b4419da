// Saving onto a small file system of its own that has run out of room or of
// files: mounted for each test as root (a tmpfs), skipped otherwise.

#include "CoverBmpWriter.h"
#include "CoverFile.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace quill;
using namespace quill::test;

namespace {

class SaveOnAFullDisk : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root; // where the small file system is mounted
    QByteArray earlier = QByteArray(6000, 'e');
    Surface cover = patternSurface(100, 100); // 30 054 bytes

    ~SaveOnAFullDisk() override
    {
        if (!root.isEmpty())
            umount2(QFile::encodeName(root).constData(), MNT_DETACH);
    }

    // Mounts a tmpfs with `options` on a folder of the test's.
    void mountSmall(const char* options)
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "mounting a file system needs root";
        const QString point = dir.filePath("small");
        ASSERT_TRUE(QDir().mkdir(point));
        if (mount("tmpfs", QFile::encodeName(point).constData(), "tmpfs", 0, options) != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << strerror(errno);
        root = point;
    }

    QString file(const char* name) const { return root + QLatin1Char('/') + QLatin1String(name); }

    // Writes to a new file until the file system takes no more bytes.
    void fillBytes() const
    {
        const int fd =
            open(QFile::encodeName(file("filler")).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        const QByteArray block(4096, 'f');
        ssize_t n = 0;
        do {
            n = write(fd, block.constData(), size_t(block.size()));
        } while (n > 0);
        const int error = errno;
        close(fd);
        ASSERT_EQ(error, ENOSPC);
    }

    // Makes empty files until the file system takes no more.
    void fillFiles() const
    {
        for (int i = 0;; ++i) {
            const int fd = open(QFile::encodeName(file("f") + QString::number(i)).constData(),
                                O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd < 0) {
                ASSERT_EQ(errno, ENOSPC);
                return;
            }
            close(fd);
        }
    }
};

} // namespace

TEST_F(SaveOnAFullDisk, NoRoomLeavesTheEarlierFileWhole)
{
    mountSmall("size=64k");
    if (root.isEmpty())
        return;
    writeFile(file("cover.bmp"), earlier);
    // A file of two names is written in place; one of one name is replaced.
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "a second hard link" : "one link");
        if (linked) {
            ASSERT_EQ(link(QFile::encodeName(file("cover.bmp")).constData(),
                           QFile::encodeName(file("other name")).constData()),
                      0);
        }
        fillBytes();
        EXPECT_EQ(failureOf([&] { writeCoverFile(file("cover.bmp"), cover); }),
                  QStringLiteral("Stream write error. Could not write \"%1\": No space left on "
                                 "device")
                      .arg(file("cover.bmp")));
        EXPECT_EQ(readFile(file("cover.bmp")), earlier);
        if (linked) {
            EXPECT_EQ(readFile(file("other name")), earlier);
            EXPECT_EQ(entriesOf(root), (QStringList{"cover.bmp", "filler", "other name"}));
            ASSERT_TRUE(QFile::remove(file("other name")));
        } else {
            EXPECT_EQ(entriesOf(root), (QStringList{"cover.bmp", "filler"}));
        }
        ASSERT_TRUE(QFile::remove(file("filler")));
    }
}

TEST_F(SaveOnAFullDisk, NoFreeFileFailsTheSaveInsteadOfWritingInPlace)
{
    // Room for the cover but no file left for the temporary one. The system
    // says "no space" for both, and where room is what lacks, a write in
    // place would cut the earlier file short: the save fails instead.
    mountSmall("size=1m,nr_inodes=8");
    if (root.isEmpty())
        return;
    writeFile(file("cover.bmp"), earlier);
    fillFiles();
    EXPECT_EQ(failureOf([&] { writeCoverFile(file("cover.bmp"), cover); }),
              QStringLiteral("Cannot create file \"%1\". No space left on device")
                  .arg(file("cover.bmp")));
    EXPECT_EQ(readFile(file("cover.bmp")), earlier);
}
