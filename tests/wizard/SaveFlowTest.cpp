#include "CoverBmpWriter.h"
#include "Messages.h"
#include "SaveCover.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

TEST(SaveName, IsCoverAndTheFileNameWithTheBitmapsExtension)
{
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\Фото\\cat.jpg", "Cover cat.bmp"},
        {"/home/user/cat.jpg", "Cover cat.bmp"},
        {"/home/user/Cover shape.jpg", "Cover Cover shape.bmp"},
        {"C:\\dir/sub\\x.bmp", "Cover x.bmp"},
        {"C:\\dir\\sub/x.PNG", "Cover x.bmp"},
        {"shots/a.tar.gz", "Cover a.tar.bmp"},
        {"cat", "Cover cat.bmp"},
        {"/home/user/.hidden", "Cover .hidden.bmp"},
        {"folder/", "Cover .bmp"},
        {"", "Cover .bmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(defaultSaveName(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
}

namespace {

class SaveFlow : public testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    Surface cover = patternSurface(11, 6);
    int credits = 0;
    // Stands in for the credit line: marks the top-left pixel.
    std::function<void()> drawCredit = [this] {
        ++credits;
        cover.rowAddress(0)[0] = 0;
    };

    void save() { saveCover(dialogs, "C:\\Фото\\cat.jpg", cover, drawCredit); }

    // A save that must fail, its failure shown as the window's handlers show it.
    void saveShowingTheFailure()
    {
        try {
            save();
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            dialogs.showError(msg::withClosingDot(failure.message()));
        }
    }
};

} // namespace

TEST_F(SaveFlow, CreditFirstThenTheDialogWithTheDefaultName)
{
    int creditsWhileAsked = -1;
    dialogs.whileSaveShown = [&] { creditsWhileAsked = credits; };
    const QString path = dir.filePath("Cover cat.jpg");
    dialogs.answerSave(path);
    save();
    EXPECT_EQ(creditsWhileAsked, 1);
    EXPECT_EQ(dialogs.proposedSaveNames(), QStringList{QString::fromUtf8("Cover cat.bmp")});
    // A BMP whatever the name says, with the credit in it.
    EXPECT_EQ(readFile(path), encodeCoverBmp(cover));
    EXPECT_EQ(cover.rowAddress(0)[0], 0);
}

TEST_F(SaveFlow, ANameEndingInPngSavesAPngAndAnyOtherABitmap)
{
    const struct {
        const char* name;
        bool png;
    } cases[] = {
        {"cover.png", true},  {"COVER.PNG", true}, {"cover.bmp", false},
        {"cover.jpg", false}, {"cover", false},    {"cover.png.bmp", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        dialogs.answerSave(path);
        save();
        const QByteArray written = readFile(path);
        if (c.png) {
            EXPECT_TRUE(written.startsWith("\x89PNG\r\n\x1a\n"));
            QImage decoded;
            ASSERT_TRUE(decoded.loadFromData(written, "png"));
            EXPECT_EQ(decoded.convertToFormat(QImage::Format_BGR888), cover.image());
        } else {
            EXPECT_EQ(written, encodeCoverBmp(cover));
        }
    }
}

TEST_F(SaveFlow, CancelWritesNothingAndKeepsTheCredit)
{
    dialogs.cancelSave();
    save();
    EXPECT_EQ(credits, 1);
    EXPECT_EQ(cover.rowAddress(0)[0], 0);
    EXPECT_TRUE(entriesOf(dir.path()).isEmpty());
}

TEST_F(SaveFlow, ReplacesWithoutAskingAndKeepsANameWithoutExtension)
{
    const QString path = dir.filePath("cover");
    writeFile(path, "earlier");
    dialogs.answerSave(path);
    save();
    EXPECT_EQ(readFile(path), encodeCoverBmp(cover));
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"cover"});
}

TEST_F(SaveFlow, FailureIsShownAndTheCreditDrawnAgainOnTheNextTry)
{
    writeFile(dir.filePath("plain"), "a regular file");
    const QString bad = dir.filePath("plain/cover.bmp");
    dialogs.answerSave(bad);
    saveShowingTheFailure();
    EXPECT_EQ(dialogs.errors(),
              QStringList{QStringLiteral("Cannot create file \"%1\". Not a directory.").arg(bad)});

    const QString good = dir.filePath("cover.bmp");
    dialogs.answerSave(good);
    save();
    EXPECT_EQ(credits, 2);
    EXPECT_EQ(readFile(good), encodeCoverBmp(cover));
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(SaveFlow, AWriteFailureNamesTheFileAndTheReason)
{
    const QString full = deviceNode(dir.path(), "full", 7);
    dialogs.answerSave(full);
    saveShowingTheFailure();
    EXPECT_EQ(
        dialogs.errors(),
        QStringList{QStringLiteral("Stream write error. Could not write \"%1\": No space left on "
                                   "device.")
                        .arg(full)});
}
