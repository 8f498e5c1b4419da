/*
 * Runs the whole path from the open dialog to the composer's images under Google Test, with
 * scripted answers in place of a user. A scripted path goes through openChosenPicture, which hands
 * it to a callback that has the Composer load the file with openPictureFile. The tests then
 * compare the outcome, the kept path and the two bitmap addresses with the state the fixture set
 * up, so both a replaced image and an untouched one can be proved.
 */
#include "Composer.h"
#include "CoverBmpWriter.h"
#include "JpegDecoder.h"
#include "JpegFixtures.h"
#include "Messages.h"
#include "OpenChosenPicture.h"
#include "PictureOpener.h"
#include "SaveCover.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace quill;
using namespace quill::test;

namespace {

// What the window's event loop does with a failure leaving a handler.
template <typename F> void asHandler(ScriptedDialogs& dialogs, F&& handler)
{
    // Only a Failure becomes dialog text; other exceptions pass through and fail the test.
    try {
        handler();
    } catch (const Failure& failure) {
        dialogs.showError(msg::withClosingDot(failure.message()));
    }
}

// Scans three bytes per pixel, so 2400 per row at width 800, and leaves out whatever follows them
// in the row. A surface without pixels counts as white.
bool isWhite(const Surface& s)
{
    for (int32_t y = 0; y < s.height(); ++y)
        for (int32_t x = 0; x < s.width() * 3; ++x)
            if (s.rowAddress(y)[x] != 255)
                return false;
    return true;
}

// The composer's records with bitmaps and every other field set, as after a
// session of work.
struct Records {
    // Members initialise in declaration order: composer needs fields, and the two references need
    // composer.
    FieldValues fields;
    Composer composer{fields};
    ImageRecord& picture = composer.picture;
    ImageRecord& cover = composer.cover;
    // Non-owning addresses, kept only for comparison. They must not be dereferenced, since a
    // successful open replaces both bitmaps.
    Surface* pictureBitmap;
    Surface* coverBitmap;

    Records()
    {
        for (ImageRecord* img : {&picture, &cover}) {
            createBitmap(img->bitmap, 30, 20);
            bindRows(img->rows, *img->bitmap);
            img->left = 7;
            img->top = 8;
            img->width = 30;
            img->height = 20;
            // Edges agree with origin plus size: 7 + 30 = 37 and 8 + 20 = 28.
            img->right = 37;
            img->bottom = 28;
        }
        picture.text = "caption";
        pictureBitmap = picture.bitmap.get();
        coverBitmap = cover.bitmap.get();
    }

    // Everything but the bitmaps is as it was set up.
    void expectOtherFieldsKept() const
    {
        for (const ImageRecord* img : {&picture, &cover}) {
            // Only the row count is checked. It stays 20 even after a picture of another height
            // has opened.
            EXPECT_EQ(img->rows.size(), 20u);
            EXPECT_EQ(img->left, 7);
            EXPECT_EQ(img->top, 8);
            EXPECT_EQ(img->width, 30);
            EXPECT_EQ(img->height, 20);
            EXPECT_EQ(img->right, 37);
            EXPECT_EQ(img->bottom, 28);
        }
        EXPECT_EQ(picture.text, "caption");
        EXPECT_TRUE(cover.text.isEmpty());
    }
};

class OpenFlow : public testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    Records records;
    // Changes only when a picture opens; its base name "pic" shows up in the proposed cover name.
    QString kept = "C:\\earlier\\pic.jpg";

    // The answer has to be scripted before the call. A Failure leaves this helper uncaught, so
    // tests that expect one wrap it in asHandler.
    OpenOutcome open(const QString& path)
    {
        dialogs.answerOpen(path);
        return openChosenPicture(dialogs, kept, openIntoRecords());
    }

    // What the window runs for a chosen file.
    std::function<void(const QString&)> openIntoRecords()
    {
        return [this](const QString& path) {
            // The inner lambda borrows path, so openPicture must run it before returning.
            records.composer.openPicture([&] { return openPictureFile(path); });
        };
    }
};

} // namespace

TEST_F(OpenFlow, CancelChangesNothing)
{
    dialogs.cancelOpen();
    EXPECT_EQ(openChosenPicture(dialogs, kept, openIntoRecords()), OpenOutcome::Cancelled);
    EXPECT_EQ(kept, "C:\\earlier\\pic.jpg");
    EXPECT_EQ(records.picture.bitmap.get(), records.pictureBitmap);
    EXPECT_EQ(records.cover.bitmap.get(), records.coverBitmap);
    records.expectOtherFieldsKept();
    EXPECT_EQ(dialogs.openCalls(), 1);
}

TEST_F(OpenFlow, MissingFileOrFolderChangesNothing)
{
    // Nor does anything else that is not a regular file count: a pipe or a
    // device is never opened.
    const QString fifo = dir.filePath("pipe.jpg");
    // Without the pipe, this case would merely repeat the missing file, hence the assertion.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path :
         {dir.filePath("missing.jpg"), dir.path(), QString(), fifo, QStringLiteral("/dev/zero")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(open(path), OpenOutcome::Missing);
        EXPECT_EQ(kept, "C:\\earlier\\pic.jpg");
        EXPECT_EQ(records.picture.bitmap.get(), records.pictureBitmap);
        EXPECT_EQ(records.cover.bitmap.get(), records.coverBitmap);
        records.expectOtherFieldsKept();
    }
    // A missing file is reported through the outcome alone, with no error dialog.
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST_F(OpenFlow, JpegNamedBmpOpensAsJpeg)
{
    const QByteArray jpeg = makeJpeg({37, 29, JpegKind::YCbCr420});
    const QString path = dir.filePath("photo.bmp");
    writeFile(path, jpeg);
    EXPECT_EQ(open(path), OpenOutcome::Opened);
    EXPECT_EQ(kept, path);
    // Stops here on null, because the next lines dereference the bitmap.
    ASSERT_NE(records.picture.bitmap, nullptr);
    EXPECT_EQ(records.picture.bitmap->width(), 37);
    EXPECT_EQ(records.picture.bitmap->height(), 29);
    // Byte 7 is the second channel of pixel 2 (2 * 3 + 1). Comparing with a direct decode keeps
    // JPEG loss out of the result.
    EXPECT_EQ(records.picture.bitmap->rowAddress(5)[7], decodeJpeg(jpeg)->rowAddress(5)[7]);
    // The cover is new, white and 800 × 600; the rest waits for the wizard.
    EXPECT_NE(records.cover.bitmap.get(), records.coverBitmap);
    EXPECT_EQ(records.cover.bitmap->width(), 800);
    EXPECT_EQ(records.cover.bitmap->height(), 600);
    EXPECT_TRUE(isWhite(*records.cover.bitmap));
    records.expectOtherFieldsKept();
}

TEST_F(OpenFlow, EmptyFileOpensAsEmptyPicture)
{
    writeFile(dir.filePath("empty.jpg"), QByteArray());
    EXPECT_EQ(open(dir.filePath("empty.jpg")), OpenOutcome::Opened);
    // Zero bytes still give a bitmap object, sized 0 × 0, rather than null or a Failure.
    EXPECT_EQ(records.picture.bitmap->width(), 0);
    EXPECT_EQ(records.picture.bitmap->height(), 0);
}

TEST_F(OpenFlow, UndecodableFileChangesNothing)
{
    const QString path = dir.filePath("notes.txt");
    writeFile(path, "not a picture at all, but long enough for a header");
    asHandler(dialogs, [&] { open(path); });
    EXPECT_EQ(dialogs.errors(), QStringList{"Bitmap image is not valid."});
    // The images the user had stay, and the next cover is still named after
    // the picture that opened.
    EXPECT_EQ(kept, "C:\\earlier\\pic.jpg");
    EXPECT_EQ(records.picture.bitmap.get(), records.pictureBitmap);
    EXPECT_EQ(records.cover.bitmap.get(), records.coverBitmap);
    records.expectOtherFieldsKept();
}

TEST_F(OpenFlow, BitmapNamedJpgOpensAsBitmap)
{
    const QString path = dir.filePath("bitmap.jpg");
    writeFile(path, encodeCoverBmp(patternSurface(6, 4)));
    EXPECT_EQ(open(path), OpenOutcome::Opened);
    EXPECT_EQ(records.picture.bitmap->width(), 6);
    EXPECT_EQ(records.picture.bitmap->height(), 4);
    // Offset 17 is the last byte of the bottom row's last pixel, so swapped rows or a wrong row
    // length would be likely to show.
    EXPECT_EQ(records.picture.bitmap->rowAddress(3)[3 * 5 + 2], patternByte(5, 3, 2));
}

TEST_F(OpenFlow, OnlyAnOpenedPictureNamesTheNextCover)
{
    EXPECT_EQ(open(dir.filePath("gone.jpeg")), OpenOutcome::Missing);
    Surface cover(4, 4);
    dialogs.cancelSave();
    saveCover(dialogs, kept, cover, [] {});
    // Had the failed open changed the kept path, the name would come from "gone" instead.
    // Cancelling is enough, as the name is proposed before the answer.
    EXPECT_EQ(dialogs.proposedSaveNames(), QStringList{"Cover pic.bmp"});
}
