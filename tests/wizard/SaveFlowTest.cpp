/*
 * Checks the path from a proposed file name to the written cover: the name is proposed, the
 * dialog's answer is checked, the credit is drawn and the file is written. The fixture feeds
 * saveCover scripted answers, queued before the call, in place of a real dialog, and counts how
 * often the credit is drawn. The tests then compare the bytes on disk, the refusals and errors
 * collected by the dialogs, and that count. Real files, links and a device node in a temporary
 * folder provoke the refusals and failures.
 */
#include "CoverBmpWriter.h"
#include "CoverFile.h"
#include "Messages.h"
#include "SaveCover.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace quill;
using namespace quill::test;

// Both slash kinds separate folders, even mixed in one path, and only the last extension is
// replaced: "shots/a.tar.gz" gives "a.tar.gz", then "a.tar", then "Cover a.tar.bmp". A dot at the
// start of a name begins no extension, so ".hidden" is kept whole. An empty file name still gives
// "Cover .bmp".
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

// The bytes quillbox-render writes for the cover in `format`, at its default quality.
QByteArray renderedBytes(const Surface& cover, CoverFormat format)
{
    const FileContent content = coverContent(cover, format);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(content.write(buffer));
    return bytes;
}

// Each test gets a fresh folder, picture and cover. The member order matters: picture is built
// from dir, so dir has to be declared before it.
class SaveFlow : public testing::Test {
protected:
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    // The opened picture, a file of its own in the folder.
    const QString picture = dir.filePath("cat.jpg");
    // These bytes are no real JPEG; the tests only check that they are still there after a save.
    const QByteArray pictureBytes = "the picture's own bytes";
    Surface cover = patternSurface(11, 6);
    int credits = 0;
    // Stands in for the credit line: marks the top-left pixel.
    std::function<void()> drawCredit = [this] {
        ++credits;
        // Setting a fixed value makes repeated credits harmless: after a second or third save the
        // cover still has the same pixels, so one cover can serve a whole loop of saves.
        cover.rowAddress(0)[0] = 0;
    };

    SaveFlow() { writeFile(picture, pictureBytes); }

    std::optional<QString> save() { return saveCover(dialogs, picture, cover, drawCredit); }

    // A save that must fail, its failure shown as the window's handlers show it.
    void saveShowingTheFailure()
    {
        // Only a Failure is caught. Any other exception leaves the helper and fails the test, and
        // a save that returns normally is reported by ADD_FAILURE.
        try {
            save();
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            dialogs.showError(msg::withClosingDot(failure.message()));
        }
    }
};

} // namespace

TEST_F(SaveFlow, TheDialogOpensInThePicturesFolderAndTheCreditFollowsTheChoice)
{
    // Starts at -1 so that the 0 expected below also proves the hook ran; if it were never called,
    // the value would stay -1.
    int creditsWhileAsked = -1;
    dialogs.whileSaveShown = [&] { creditsWhileAsked = credits; };
    const QString path = dir.filePath("Cover cat.bmp");
    dialogs.answerSave(path);
    EXPECT_EQ(save(), path);
    EXPECT_EQ(creditsWhileAsked, 0);
    EXPECT_EQ(credits, 1);
    EXPECT_EQ(dialogs.proposedSaveNames(), QStringList{QString::fromUtf8("Cover cat.bmp")});
    EXPECT_EQ(dialogs.saveFolders(), QStringList{dir.path()});
    // The cover is encoded here after the save, with the credit's mark already in it, so equal
    // bytes show that the credit was drawn before the file was written.
    EXPECT_EQ(readFile(path), encodeCoverBmp(cover));
    EXPECT_EQ(cover.rowAddress(0)[0], 0);
}

// The window writes what quillbox-render writes for the name.
TEST_F(SaveFlow, EachNameIsWrittenInTheFormatItsExtensionNames)
{
    // The last extension decides, in any letter case, so "cover.png.bmp" is a bitmap. A name
    // without an extension is a bitmap too, and the leading dot of ".cover" does not start one.
    const struct {
        const char* name;
        CoverFormat format;
    } cases[] = {
        {"cover.bmp", CoverFormat::Bmp},     {"cover", CoverFormat::Bmp},
        {".cover", CoverFormat::Bmp},        {"cover.png", CoverFormat::Png},
        {"COVER.PNG", CoverFormat::Png},     {"cover.jpg", CoverFormat::Jpeg},
        {"cover.JPEG", CoverFormat::Jpeg},   {"cover.webp", CoverFormat::WebP},
        {"cover.png.bmp", CoverFormat::Bmp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        dialogs.answerSave(path);
        EXPECT_EQ(save(), path);
        EXPECT_TRUE(readFile(path) == renderedBytes(cover, c.format));
    }
    EXPECT_TRUE(dialogs.refusals().isEmpty());
}

// A name the cover cannot be written under is refused in the dialog, which
// stays open for another; the refused name is never written.
TEST_F(SaveFlow, ANameOfAnotherFormatIsRefusedAndTheDialogAsksAgain)
{
    // Whatever follows the last dot counts as the extension, so "Cover v1.2 final" is refused for
    // its "2 final". A bare final dot is refused as well, unlike "cover" with no dot at all.
    const char* const refused[] = {"cover.gif", "cover.TIFF", "cover.png.txt", "Cover v1.2 final",
                                   "cover."};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        const QString good = dir.filePath("good.png");
        // Both answers serve a single save() call: the first is refused, and the second is taken
        // by the same dialog.
        dialogs.answerSave(dir.filePath(QString::fromUtf8(name)));
        dialogs.answerSave(good);
        // Refusals pile up over the loop, so each round checks for exactly one more than before.
        const qsizetype before = dialogs.refusals().size();
        EXPECT_EQ(save(), good);
        ASSERT_EQ(dialogs.refusals().size(), before + 1);
        const QString refusal = dialogs.refusals().back();
        EXPECT_TRUE(
            refusal.startsWith(QStringLiteral("Обложку можно сохранить как BMP (.bmp), PNG "
                                              "(.png), JPEG (.jpg, .jpeg) или WebP (.webp)")))
            << refusal.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QString::fromUtf8(name))));
        EXPECT_TRUE(readFile(good) == renderedBytes(cover, CoverFormat::Png));
    }
    // The front entry comes from the first name of the list, "cover.gif", hence the ".gif" in the
    // text.
    EXPECT_EQ(dialogs.refusals().front(),
              QStringLiteral("Обложку можно сохранить как BMP (.bmp), PNG (.png), JPEG (.jpg, "
                             ".jpeg) или WebP (.webp), но не как «.gif». Выберите одно из этих "
                             "расширений или имя без расширения (BMP)."));
}

// The opened picture's own file, by any of its names, is refused: the save
// would destroy it. Nothing is written and the picture keeps its bytes.
TEST_F(SaveFlow, ThePicturesOwnFileIsRefusedByAnyName)
{
    const QString link = dir.filePath("link to cat.jpg");
    // The target is relative and resolves from the link's own folder, so it leads to the picture.
    ASSERT_EQ(::symlink("cat.jpg", QFile::encodeName(link).constData()), 0);
    // The hard link has an accepted extension and its path does not lead to "cat.jpg", so only the
    // identity of the file itself can give it away.
    const QString hardLink = dir.filePath("also cat.bmp");
    ASSERT_EQ(
        ::link(QFile::encodeName(picture).constData(), QFile::encodeName(hardLink).constData()), 0);
    // The folder must exist for "sub/.." to resolve on disk.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    const QString names[] = {
        picture,
        dir.path() + "/./cat.jpg",
        dir.path() + "//cat.jpg",
        dir.path() + "/sub/../cat.jpg",
        link,
        hardLink,
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        dialogs.answerSave(name);
        // Ends the dialog after the refusal, so save() returns no path.
        dialogs.cancelSave();
        const qsizetype before = dialogs.refusals().size();
        EXPECT_EQ(save(), std::nullopt);
        ASSERT_EQ(dialogs.refusals().size(), before + 1);
        // The message quotes the name that was chosen, such as "link to cat.jpg", and not the
        // picture's own.
        EXPECT_EQ(dialogs.refusals().back(),
                  QStringLiteral("«%1» — это открытое изображение, из которого сделана обложка: "
                                 "сохранение уничтожило бы его. Выберите другое имя.")
                      .arg(QFileInfo(name).fileName()));
        EXPECT_EQ(readFile(picture), pictureBytes);
        EXPECT_EQ(credits, 0);
    }
    // Another file of the folder is written as asked.
    const QString other = dir.filePath("cat.bmp");
    dialogs.answerSave(other);
    EXPECT_EQ(save(), other);
    EXPECT_EQ(readFile(picture), pictureBytes);
    EXPECT_EQ(readFile(other), encodeCoverBmp(cover));
}

// Whatever a dialog returns, no refused name is written.
TEST_F(SaveFlow, ANameTheDialogShouldHaveRefusedFailsTheSave)
{
    // Drops the name check it is handed and passes on an empty one, so the picture's path comes
    // back unrefused and saveCover has to stop it by itself.
    class Careless : public ScriptedDialogs {
    public:
        std::optional<QString> savePicture(const QString& folder, const QString& name,
                                           const SaveNameCheck&) override
        {
            return ScriptedDialogs::savePicture(folder, name, {});
        }
    } careless;
    careless.answerSave(picture);
    EXPECT_THROW(saveCover(careless, picture, cover, drawCredit), Failure);
    EXPECT_EQ(readFile(picture), pictureBytes);
    // The failure comes before the credit, so the cover is left unmarked.
    EXPECT_EQ(credits, 0);
}

TEST_F(SaveFlow, CancelChangesNothing)
{
    const Surface before = cover;
    dialogs.cancelSave();
    EXPECT_EQ(save(), std::nullopt);
    EXPECT_EQ(credits, 0);
    EXPECT_TRUE(samePixels(cover, before));
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"cat.jpg"});
}

TEST_F(SaveFlow, ReplacesWithoutAskingAndKeepsANameWithoutExtension)
{
    const QString path = dir.filePath("cover");
    writeFile(path, "earlier");
    dialogs.answerSave(path);
    save();
    EXPECT_EQ(readFile(path), encodeCoverBmp(cover));
    // The exact listing also shows that no temporary file is left beside the cover.
    EXPECT_EQ(entriesOf(dir.path()), (QStringList{"cat.jpg", "cover"}));
}

TEST_F(SaveFlow, FailureIsShownAndTheCreditDrawnAgainOnTheNextTry)
{
    // A regular file used as a folder makes the path impossible to create, which gives the
    // system's "Not a directory" reason.
    writeFile(dir.filePath("plain"), "a regular file");
    const QString bad = dir.filePath("plain/cover.bmp");
    dialogs.answerSave(bad);
    saveShowingTheFailure();
    EXPECT_EQ(dialogs.errors(),
              QStringList{QStringLiteral("Cannot create file \"%1\". Not a directory.").arg(bad)});

    const QString good = dir.filePath("cover.bmp");
    dialogs.answerSave(good);
    save();
    // The failed save had already drawn its credit, so the successful one makes two.
    EXPECT_EQ(credits, 2);
    EXPECT_EQ(readFile(good), encodeCoverBmp(cover));
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(SaveFlow, AWriteFailureNamesTheFileAndTheReason)
{
    // The node can be opened but refuses the data, so this failure arises while writing, not while
    // creating the file as in the test above. Its name has no extension and so passes the format
    // check as a bitmap.
    const QString full = deviceNode(dir.path(), "full", 7);
    dialogs.answerSave(full);
    saveShowingTheFailure();
    EXPECT_EQ(
        dialogs.errors(),
        QStringList{QStringLiteral("Stream write error. Could not write \"%1\": No space left on "
                                   "device.")
                        .arg(full)});
}
