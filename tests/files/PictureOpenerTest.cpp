#include "PictureOpener.h"

#include "CoverBmpWriter.h"
#include "JpegDecoder.h"
#include "JpegFixtures.h"
#include "Messages.h"
#include "PictureBytes.h"
#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

bool samePixels(const Surface& a, const Surface& b)
{
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int32_t y = 0; y < a.height(); ++y)
        if (std::memcmp(a.rowAddress(y), b.rowAddress(y), size_t(a.width()) * 3) != 0)
            return false;
    return true;
}

} // namespace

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
        {dir.path(), msg::cannotOpenFile(dir.path(), "file to open is a directory")},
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

TEST(PictureOpener, RefusesAFileLargerThanAnyPictureBeforeReadingIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("sparse.bmp");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(MaxPictureFileBytes + 1)); // sparse: no disk used
    file.close();
    EXPECT_EQ(failureOf([&] { openPictureFile(path); }), msg::bitmapNotValid());
}

TEST(PictureOpener, ShortNonJpegIsAStreamReadError)
{
    QTemporaryDir dir;
    for (int size : {1, 2, 13}) {
        SCOPED_TRACE(size);
        writeFile(dir.filePath("short.bmp"), QByteArray(size, 'B'));
        EXPECT_EQ(failureOf([&] { openPictureFile(dir.filePath("short.bmp")); }),
                  msg::streamReadError());
    }
}

TEST(PictureOpener, BitmapIsReadAfterTheJpegAttemptFails)
{
    QTemporaryDir dir;
    const Surface original = patternSurface(5, 3);
    writeFile(dir.filePath("bitmap.jpg"), encodeCoverBmp(original));
    EXPECT_TRUE(samePixels(openPictureFile(dir.filePath("bitmap.jpg")), original));
}
