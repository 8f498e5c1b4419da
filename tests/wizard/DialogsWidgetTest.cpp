/*
 * Checks the dialog widgets themselves: the picture file dialog with its preview pane, the colour
 * dialog, the folder for what Qt's dialogs remember, and the error and note boxes. The tests build
 * a widget, drive it by key presses, signals or direct calls, and read back its state, often
 * through child widgets found by type or by Qt's object names. Custom colours live in a table that
 * Qt shares across the process, so a change made by one test is still there for later ones. The
 * tests of remembered state work on real folders and, in one case, a real process that has ended.
 */
#include "ColorPicker.h"
#include "DialogMemory.h"
#include "ErrorBox.h"
#include "JpegFixtures.h"
#include "PictureFileDialog.h"
#include "PictureFileTypes.h"
#include "PicturePreviewPane.h"
#include "TestFiles.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QImageReader>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quill;
using namespace quill::test;

namespace {

// Compared as a whole, so both the wording and the order of these entries matter.
const QStringList RegisteredFileTypes = {
    "JPEG Image File (*.jpg)", "JPEG Image File (*.jpeg)",   "Bitmaps (*.bmp)",
    "Icons (*.ico)",           "Enhanced Metafiles (*.emf)", "Metafiles (*.wmf)",
    "PNG Image File (*.png)",  "GIF Image File (*.gif)",
};

// Reads the patterns from the model that filters the file list, because the text of the selected
// type alone does not show what is listed. Without a model it returns a text that no expected list
// contains, so the comparison fails with a readable message.
QStringList listedPatterns(const QFileDialog& dialog)
{
    const auto* model = dialog.findChild<QFileSystemModel*>();
    return model != nullptr ? model->nameFilters() : QStringList{"no file system model"};
}

// Picks a file type the way a user does, with the keyboard on the type box.
void chooseTypeDown(QFileDialog& dialog, int steps)
{
    // The box goes by the object name Qt gives it in its own widget dialog; a native dialog has no
    // such child.
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    // A failed ASSERT leaves only this helper; the calling test goes on to its next line.
    ASSERT_NE(types, nullptr);
    for (int i = 0; i < steps; ++i)
        QTest::keyClick(types, Qt::Key_Down);
}

} // namespace

// "All" first and selected, the registered types, PNG and GIF, then the other
// formats of Qt's readers; "All" holds every type's patterns.
TEST(PictureDialogs, OpenOffersAllTheFormatsThatOpenAllFirstSelected)
{
    PictureFileDialog dialog(nullptr, QFileDialog::AcceptOpen);
    const QStringList types = dialog.nameFilters();
    // The 1 stands for the "All" entry. More types may follow the registered ones, since they
    // depend on the image formats Qt can read here.
    ASSERT_GE(types.size(), 1 + RegisteredFileTypes.size());
    EXPECT_EQ(types.mid(1, RegisteredFileTypes.size()), RegisteredFileTypes);
    // Only the beginning is compared, as the patterns after *.gif vary with the available readers.
    EXPECT_TRUE(types.front().startsWith("All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf;*.png;*.gif"))
        << types.front().toStdString();
    EXPECT_EQ(dialog.selectedNameFilter(), types.front());
    EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
    // Any typed name is returned; the caller checks that it exists.
    EXPECT_EQ(dialog.fileMode(), QFileDialog::AnyFile);

    QStringList everyPattern;
    // Skips "All" itself and gathers the patterns in list order, so the comparison below also pins
    // their order and rules out extra duplicates.
    for (const QString& type : types.mid(1))
        everyPattern << patternsOfFileType(type);
    // "All" lists every pattern, not one pattern holding the ';'.
    EXPECT_EQ(listedPatterns(dialog), everyPattern);
    // Formats that this Qt installation cannot read are passed over instead of failing the test.
    for (const char* format : {"ppm", "xpm", "cur"}) {
        if (QImageReader::supportedImageFormats().contains(format)) {
            EXPECT_TRUE(everyPattern.contains(QStringLiteral("*.") + format)) << format;
        }
    }
}

// The save dialog offers what a cover is written in, BMP first; choosing a
// type puts its extension on the name, as the name decides the format.
TEST(PictureDialogs, SaveOffersTheCoverFormatsAndATypeSetsTheNamesExtension)
{
    PictureFileDialog save(nullptr, QFileDialog::AcceptSave);
    EXPECT_EQ(save.nameFilters(),
              (QStringList{"BMP (*.bmp)", "PNG (*.png)", "JPEG (*.jpg;*.jpeg)", "WebP (*.webp)"}));
    EXPECT_EQ(save.selectedNameFilter(), "BMP (*.bmp)");
    // The patterns have to match the first type at once, before the user chooses anything.
    EXPECT_EQ(listedPatterns(save), QStringList{"*.bmp"});
    EXPECT_TRUE(save.testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(save.fileMode(), QFileDialog::AnyFile);
    auto* name = save.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    save.proposeName("Cover cat.bmp");
    ASSERT_EQ(name->text(), "Cover cat.bmp");

    // The choices build on each other: steps count from the type the row before has left. After
    // WebP, -3 leads back to BMP, and from there 1 leads to PNG.
    const struct {
        const char* typed; // empty: the name as the last choice left it
        int steps;         // down the list, negative up
        const char* type;
        const char* name;
        QStringList patterns;
    } choices[] = {
        {"", 1, "PNG (*.png)", "Cover cat.png", {"*.png"}},
        {"", 1, "JPEG (*.jpg;*.jpeg)", "Cover cat.jpg", {"*.jpg", "*.jpeg"}},
        {"", 1, "WebP (*.webp)", "Cover cat.webp", {"*.webp"}},
        {"", -3, "BMP (*.bmp)", "Cover cat.bmp", {"*.bmp"}},
        {"cover", 1, "PNG (*.png)", "cover.png", {"*.png"}},
        {"cover.gif", 1, "JPEG (*.jpg;*.jpeg)", "cover.jpg", {"*.jpg", "*.jpeg"}},
        {"Cover v1.2 final", -1, "PNG (*.png)", "Cover v1.2 final.png", {"*.png"}},
        {".hidden", 1, "JPEG (*.jpg;*.jpeg)", ".hidden.jpg", {"*.jpg", "*.jpeg"}},
        {"cover.", 1, "WebP (*.webp)", "cover.webp", {"*.webp"}},
    };
    for (const auto& c : choices) {
        SCOPED_TRACE(c.type);
        // With nothing typed, the row continues with the name as already changed, so one name runs
        // through .png, .jpg, .webp and back to .bmp.
        if (*c.typed != '\0')
            name->setText(c.typed);
        auto* types = save.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        for (int i = 0; i < std::abs(c.steps); ++i)
            QTest::keyClick(types, c.steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(save.selectedNameFilter(), c.type);
        // A known ending is replaced even if covers are not saved in it, as with "cover.gif". The
        // ".2 final" of "Cover v1.2 final" and the leading dot of ".hidden" do not count as
        // endings, so the extension is appended; a trailing dot as in "cover." is not doubled.
        EXPECT_EQ(name->text(), c.name);
        EXPECT_EQ(listedPatterns(save), c.patterns);
    }

    // A name proposed later takes the extension of the type chosen last.
    save.proposeName("Cover dog.bmp");
    EXPECT_EQ(name->text(), "Cover dog.webp");
}

TEST(PictureDialogs, OpenListsTheChosenTypesPatterns)
{
    PictureFileDialog open(nullptr, QFileDialog::AcceptOpen);
    // From "All", three steps pass the two JPEG entries and end on Bitmaps; the single step
    // further down then reaches Icons.
    chooseTypeDown(open, 3);
    EXPECT_EQ(open.selectedNameFilter(), "Bitmaps (*.bmp)");
    EXPECT_EQ(listedPatterns(open), QStringList{"*.bmp"});
    chooseTypeDown(open, 1);
    EXPECT_EQ(listedPatterns(open), QStringList{"*.ico"});
}

TEST(PictureDialogs, SaveAsksBeforeReplacingAFile)
{
    // With this option off, Qt's dialog itself asks before it accepts the name of an existing
    // file.
    EXPECT_FALSE(PictureFileDialog(nullptr, QFileDialog::AcceptSave)
                     .testOption(QFileDialog::DontConfirmOverwrite));
}

TEST(PreviewPane, ShowsSizeOrNone)
{
    QTemporaryDir dir;
    // JPEG data under a .bmp name: the expected size of 37x29 requires that the content decides
    // how the file is read, not its extension.
    writeFile(dir.filePath("photo.bmp"), makeJpeg({37, 29, JpegKind::YCbCr420}));
    writeFile(dir.filePath("wide.jpg"), makeJpeg({400, 100, JpegKind::Gray}));
    // A file that exists but holds no picture is captioned (0x0) with the preview disabled, unlike
    // a missing file, which gives "(None)".
    writeFile(dir.filePath("empty.jpg"), QByteArray());
    writeFile(dir.filePath("picture.png"), pngBytes());

    PicturePreviewPane pane;
    EXPECT_EQ(pane.previewButton()->toolTip(), "Preview");

    const struct {
        QString file;
        QString caption;
        QString text;
        bool previewable;
    } cases[] = {
        {"photo.bmp", " (37x29)", "", true},
        {"wide.jpg", " (400x100)", "", true},
        {"empty.jpg", " (0x0)", "", false},
        {"picture.png", " (4x3)", "", true},
        {"missing.jpg", "Picture:", "(None)", false},
        {"", "Picture:", "(None)", false}, // the folder itself
    };
    // One pane serves all the cases, so each showFile call must also clear what the file before it
    // left, such as the size in the caption or the enabled button.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        pane.showFile(dir.filePath(c.file));
        EXPECT_EQ(pane.captionText(), c.caption);
        EXPECT_EQ(pane.imageText(), c.text);
        EXPECT_EQ(pane.previewButton()->isEnabled(), c.previewable);
    }
}

TEST(PreviewPane, FitsThePictureKeepingItsProportions)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("wide.jpg"), makeJpeg({400, 100, JpegKind::Gray}));
    writeFile(dir.filePath("small.jpg"), makeJpeg({20, 10, JpegKind::Gray}));
    PicturePreviewPane pane;
    // Gives the pane a width smaller than the 400 pixels of the wide picture, so that it has to be
    // shrunk.
    pane.resize(200, 200);

    pane.showFile(dir.filePath("wide.jpg"));
    const QSize wide = pane.shownSize();
    EXPECT_LT(wide.width(), 400);
    EXPECT_LE(wide.width(), pane.width());
    // The tolerance covers rounding to whole pixels: 198 by 49, for instance, gives about 4.04.
    EXPECT_NEAR(double(wide.width()) / wide.height(), 4.0, 0.1);

    pane.showFile(dir.filePath("small.jpg")); // small pictures are not blown up
    EXPECT_EQ(pane.shownSize(), QSize(20, 10));

    pane.showFile(dir.filePath("missing.jpg"));
    // The small picture shown just before must be dropped, not kept, when the next file cannot be
    // found.
    EXPECT_TRUE(pane.shownSize().isEmpty());
}

TEST(PreviewPane, FollowsTheDialogsCurrentFile)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("photo.jpg"), makeJpeg({37, 29, JpegKind::YCbCr444}));
    PictureFileDialog dialog(nullptr, QFileDialog::AcceptOpen);
    ASSERT_NE(dialog.previewPane(), nullptr);
    EXPECT_EQ(dialog.previewPane()->captionText(), "Picture:");
    // Emits the dialog's own signal directly, so the test needs neither a visible dialog nor a
    // selection in its file list.
    emit dialog.currentChanged(dir.filePath("photo.jpg"));
    EXPECT_EQ(dialog.previewPane()->captionText(), " (37x29)");
}

TEST(ColorDialog, SolidColorsWithTheSixteenCustomColorsKeptForTheRun)
{
    const QColor start[16] = {{150, 220, 255}, {220, 255, 150}, {150, 255, 220}, {255, 150, 220},
                              {255, 220, 150}, {220, 150, 255}, {255, 150, 150}, {150, 255, 150},
                              {75, 110, 128},  {110, 128, 75},  {75, 128, 110},  {128, 75, 110},
                              {128, 110, 75},  {110, 75, 128},  {150, 150, 255}, {255, 255, 150}};
    {
        // The block destroys the first dialog before the second is made, so what survives is held
        // outside the dialog.
        const auto dialog = makeColorDialog(nullptr);
        EXPECT_TRUE(dialog->testOption(QColorDialog::DontUseNativeDialog));
        EXPECT_FALSE(dialog->testOption(QColorDialog::ShowAlphaChannel));
        ASSERT_EQ(QColorDialog::customCount(), 16);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(QColorDialog::customColor(i), start[i]) << "custom colour " << i;
    }
    // A colour the user defines stays for the next opening.
    QColorDialog::setCustomColor(3, QColor(1, 2, 3));
    // Making another dialog must not fill in the starting colours again: entry 3 keeps the new
    // colour while entry 4 still has its first value.
    const auto again = makeColorDialog(nullptr);
    EXPECT_EQ(QColorDialog::customColor(3), QColor(1, 2, 3));
    EXPECT_EQ(QColorDialog::customColor(4), start[4]);
}

TEST(DialogMemory, WhatQtsDialogsRememberStaysInAFolderOfTheRun)
{
    const QString userConfig =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Both dialogs write their state as they go.
    makeColorDialog(nullptr).reset();
    delete new PictureFileDialog(nullptr, QFileDialog::AcceptOpen);

    // Called after both dialogs have come and gone, yet the folder it returns must already hold
    // what they wrote.
    const QString folder = keepDialogMemoryForThisRun();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_FALSE(folder.startsWith(userConfig));
    // Asks Qt where it puts the user settings of "QtProject", the name under which its dialogs
    // store their state; that path has to lie inside the folder.
    const QString file = QSettings(QSettings::UserScope, "QtProject").fileName();
    EXPECT_TRUE(file.startsWith(folder + '/')) << file.toStdString();
    // Opens the file by its path, so the keys are shown to be in this very file and not merely
    // found through Qt's search of several settings locations.
    QSettings written(file, QSettings::IniFormat);
    EXPECT_TRUE(written.contains("Qt/customColors/0"));
    EXPECT_TRUE(written.contains("FileDialog/lastVisited"));
    // Its name tells which process it belongs to.
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(
        QStringLiteral("Quillbox-%1-").arg(QCoreApplication::applicationPid())));
}

TEST(DialogMemory, FoldersOfRunsThatWereKilledAreRemoved)
{
    QTemporaryDir temporary;
    // Yields a process number that did exist and has ended. The child leaves by _exit, so it runs
    // none of the test program's exit handlers and does not flush its copied buffers.
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    ASSERT_GT(ended, 0);
    // Until it is waited for, an ended child still occupies its process number; only afterwards
    // can the number count as gone.
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    // The leftover folder gets a subfolder and a file, so an attempt to remove only an empty
    // folder would not be enough.
    const QString left = QStringLiteral("Quillbox-%1-a1B2c3").arg(ended);
    ASSERT_TRUE(QDir(temporary.path()).mkpath(left + "/QtProject"));
    writeFile(temporary.filePath(left + "/QtProject.conf"), "[Qt]\n");
    // Names that must survive: one with the number of this running process, one without a number
    // in its place, one with a negative number and one with another prefix.
    const QStringList kept = {QStringLiteral("Quillbox-%1-x").arg(getpid()), "Quillbox-abc123",
                              "Quillbox--1-x", "Other-1-x"};
    for (const QString& name : kept)
        ASSERT_TRUE(QDir(temporary.path()).mkdir(name));
    // Carries the ended process's number but is a plain file, and only folders are to be removed.
    writeFile(temporary.filePath(QStringLiteral("Quillbox-%1-file").arg(ended)), "a file");

    removeLeftoverDialogMemory(temporary.path());
    QStringList expected = kept + QStringList{QStringLiteral("Quillbox-%1-file").arg(ended)};
    // Both lists are sorted because the comparison depends on order and a folder's entries come in
    // none that is promised.
    expected.sort();
    QStringList remaining = entriesOf(temporary.path());
    remaining.sort();
    EXPECT_EQ(remaining, expected);
}

TEST(ColorDialog, ColorReferencesMapToColorsAndBack)
{
    const ColorRef c = makeColorRef(10, 200, 30);
    EXPECT_EQ(toQColor(c), QColor(10, 200, 30));
    EXPECT_EQ(toColorRef(QColor(10, 200, 30)), c);
    // Byte 3 of a reference is not part of the colour.
    EXPECT_EQ(toQColor(c | 0xFF000000u), QColor(10, 200, 30));
}

TEST(ErrorBox, TitledQuillboxWithTheErrorIconAndOneOkButton)
{
    const auto box = makeErrorBox(nullptr, "Bitmap image is not valid.");
    EXPECT_EQ(box->windowTitle(), "Quillbox");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    // Collects the buttons at any depth, so equality with a list of one excludes a second button
    // anywhere in the box.
    const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
    EXPECT_EQ(buttons, QList<QPushButton*>{box->okButton()});
    EXPECT_TRUE(box->okButton()->isDefault());
    EXPECT_EQ(box->text(), "Bitmap image is not valid.");
    // A note is the same box with the information icon, its text as it is.
    const auto note = makeNoteBox(nullptr, "<b>kept</b> as it is");
    EXPECT_EQ(note->windowTitle(), "Quillbox");
    EXPECT_EQ(note->icon(), QMessageBox::Information);
    EXPECT_EQ(note->text(), "<b>kept</b> as it is");
    // If the view took the text for markup, its plain text would lose the tags.
    EXPECT_EQ(note->textView()->toPlainText(), "<b>kept</b> as it is");
}

// An entry of 400 characters in a failure's message: the box stays within
// the window, the text wraps inside it, and all of it can be copied.
TEST(ErrorBox, NeverWiderThanTheWindowWithTheWholeTextWrappedAndCopyable)
{
    // The boxes get a real, shown parent of fixed size, because its width of 640 is the limit
    // checked below.
    QWidget window;
    window.setFixedSize(640, 480);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // This dialog is never shown or sized; a box over it still has to keep to the window's 640
    // pixels.
    QDialog dialogOfTheWindow(&window);
    // Offers no place to break, so it fits only if lines may also wrap inside a word.
    const QString word(400, u'7');
    const QString words = QString(QStringLiteral("many words ")).repeated(60).trimmed();
    const struct {
        const char* what;
        QWidget* parent;
        QString text;
    } cases[] = {
        {"one long word", &window, "'" + word + "x' is not a valid integer value."},
        {"many words", &window, words + "."},
        {"over a dialog of the window", &dialogOfTheWindow, word},
        {"lines of their own", &window, "Stream write error.\n" + word},
        {"no window", nullptr, word},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto box = makeErrorBox(c.parent, c.text);
        box->show();
        // Sizes are read only once the box is on screen, when its layout has taken effect.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        EXPECT_LE(box->width(), 640);
        EXPECT_GT(box->width(), 320); // the text takes the room there is
        QTextEdit* view = box->textView();
        // Every line is shown whole: nothing to scroll either way.
        EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
        EXPECT_LE(view->document()->size().width(), view->viewport()->width());
        EXPECT_LE(view->document()->size().height(), view->viewport()->height());
        // ...and no room is left below it.
        EXPECT_LE(view->viewport()->height(), view->document()->size().height() + 1);
        // More than two lines high, which proves that the text was wrapped and not cut off.
        EXPECT_GT(view->document()->documentLayout()->documentSize().height(),
                  2 * view->fontMetrics().height());

        EXPECT_TRUE(view->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
        EXPECT_TRUE(view->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard));
        EXPECT_TRUE(view->isReadOnly());
        // Emptied for each case, so that text copied earlier cannot satisfy the check.
        QGuiApplication::clipboard()->clear();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        // The copy must equal the message exactly: line ends that come from wrapping may not
        // appear in it, while the real one after "Stream write error." must.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);
        // Enter still closes the box from the text.
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_FALSE(box->isVisible());
    }

    // A short text takes the width it needs, on one line.
    const auto box = makeErrorBox(&window, "Bitmap image is not valid.");
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    EXPECT_LT(box->width(), 480);
    EXPECT_EQ(box->textView()->document()->lineCount(), 1);
    EXPECT_LE(box->textView()->document()->size().height(), box->textView()->viewport()->height());
    // One pixel is allowed because a document's height can be fractional while the viewport's is
    // whole.
    EXPECT_LE(box->textView()->viewport()->height(),
              box->textView()->document()->size().height() + 1);
}
