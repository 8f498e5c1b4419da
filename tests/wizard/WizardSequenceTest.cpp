#include "WizardSequence.h"

#include "CoverBmpWriter.h"
#include "WizardTestSupport.h"

#include <QFile>
#include <functional>

namespace quill::test {
namespace {

class WizardSequenceTest : public WizardFixture {
protected:
    // Settings that differ from the defaults, so that every pass leaves its mark.
    void typeSettings()
    {
        type({
            {Field::Caption, "Box"},
            {Field::CoverWidth, "640"},
            {Field::CoverHeight, "400"},
            {Field::TopRed, "10"},
            {Field::TopGreen, "40"},
            {Field::TopBlue, "90"},
            {Field::BottomRed, "200"},
            {Field::BottomGreen, "150"},
            {Field::BottomBlue, "60"},
            {Field::ReflectionLength, "80"},
            {Field::StartShading, "120"},
            {Field::ShadowLength, "30"},
            {Field::ShadowAngle, "40"},
            {Field::ShadowRed, "20"},
            {Field::ShadowGreen, "30"},
            {Field::ShadowBlue, "20"},
        });
    }

    void expectPage(Page wantPage, const QString& name, QWidget* panel, bool forv, bool prev,
                    bool previewShown)
    {
        EXPECT_EQ(page(), wantPage);
        EXPECT_EQ(part<AutoSizeLabel>(window, "CurCaption")->text(), name);
        const QList<QWidget*> shown = visiblePanels();
        if (panel == nullptr) {
            EXPECT_TRUE(shown.isEmpty());
        } else {
            EXPECT_EQ(shown, QList<QWidget*>{panel});
            EXPECT_EQ(panel->geometry(), QRect(332, 69, 300, 370));
        }
        EXPECT_EQ(part<QPushButton>(window, "btnForv")->isEnabled(), forv);
        EXPECT_EQ(part<QPushButton>(window, "btnPrev")->isEnabled(), prev);
        EXPECT_EQ(previewView()->isVisibleTo(&window), previewShown);
        EXPECT_EQ(part<FittedPictureView>(window, "Image1")->isVisibleTo(&window), !previewShown);
    }

    void expectPreviewShowsTheCover()
    {
        EXPECT_EQ(previewView()->image(), scaledPreview(cover(), previewView()->size()));
    }
};

TEST_F(WizardSequenceTest, WalksAllSevenStatesForwardsAndBackwards)
{
    using S = Step;
    const QString savedPath = dir.filePath(QStringLiteral("saved cover.bmp"));
    openDefaultPicture();
    typeSettings();

    enum Click { Opened, Forward, Back };
    struct State {
        Click click;
        Page page;
        QString name;
        QWidget* panel;
        bool forv, prev, preview;
        // The cover expected after the click; empty: the white 800 × 600 of the opening.
        std::function<Surface()> cover;
        // Whether the click redraws the preview.
        bool redrawn;
    };
    const auto composed = [this](std::vector<Step> steps) {
        return [this, steps] { return expectedCover(steps); };
    };
    const State states[] = {
        {Opened,
         Page::Picture,
         pageName(Page::Picture),
         part<BevelPanel>(window, "LoadImg"),
         true,
         false,
         false,
         {},
         false},
        {Forward,
         Page::Size,
         pageName(Page::Size),
         part<BevelPanel>(window, "SetSize"),
         true,
         true,
         false,
         {},
         false},
        {Forward, Page::Colors, pageName(Page::Colors), part<BevelPanel>(window, "Colors"), true,
         true, true, composed({}), true},
        {Forward, Page::Reflection, pageName(Page::Reflection), part<BevelPanel>(window, "Mirrors"),
         true, true, true, composed({S::Background}), true},
        {Forward, Page::Shadow, pageName(Page::Shadow), part<BevelPanel>(window, "Shadows"), true,
         true, true, composed({S::Background, S::Reflection}), true},
        {Forward, Page::Save, pageName(Page::Save), nullptr, true, true, true,
         composed({S::Background, S::Shadow, S::Reflection}), true},
        {Forward, Page::Saved, pageName(Page::Save), part<BevelPanel>(window, "Saved"), false, true,
         true, composed({S::Background, S::Shadow, S::Reflection, S::Credit}), true},
        {Back, Page::Save, pageName(Page::Save), nullptr, false, true, true,
         composed({S::Background, S::Shadow, S::Reflection, S::Credit}), true},
        {Back, Page::Shadow, pageName(Page::Shadow), part<BevelPanel>(window, "Shadows"), true,
         true, true, composed({S::Background, S::Shadow, S::Reflection}), true},
        {Back, Page::Reflection, pageName(Page::Reflection), part<BevelPanel>(window, "Mirrors"),
         true, true, true, composed({S::Background, S::Reflection}), true},
        {Back, Page::Colors, pageName(Page::Colors), part<BevelPanel>(window, "Colors"), true, true,
         true, composed({S::Background}), true},
        // Hidden now, the preview is still redrawn from the cover as it stands.
        {Back, Page::Size, pageName(Page::Size), part<BevelPanel>(window, "SetSize"), true, true,
         false, composed({S::Background}), true},
        {Back, Page::Picture, pageName(Page::Picture), part<BevelPanel>(window, "LoadImg"), true,
         false, false, composed({S::Background}), true},
    };
    for (const State& s : states) {
        SCOPED_TRACE(QStringLiteral("%1 to step %2")
                         .arg(s.click == Forward ? "forward"
                              : s.click == Back  ? "back"
                                                 : "open")
                         .arg(int(s.page))
                         .toStdString());
        if (s.click == Forward && s.page == Page::Saved)
            dialogs.answerSave(savedPath);
        markPreview();
        if (s.click == Forward)
            forward();
        else if (s.click == Back)
            back();
        ASSERT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join('\n').toStdString();
        expectPage(s.page, s.name, s.panel, s.forv, s.prev, s.preview);
        EXPECT_TRUE(samePixels(cover(), s.cover ? s.cover() : Surface(800, 600)));
        if (s.redrawn)
            expectPreviewShowsTheCover();
        else
            EXPECT_TRUE(previewMarked());
        if (s.click == Forward && s.page == Page::Saved) {
            QFile saved(savedPath);
            ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
            EXPECT_EQ(saved.readAll(), encodeCoverBmp(cover()));
        }
    }
    EXPECT_EQ(dialogs.proposedSaveNames(), QStringList{QStringLiteral("Cover picture.bmp")});
    // The caption and the size were taken when page 0 was left.
    EXPECT_EQ(picture().text, QStringLiteral("Box"));
    EXPECT_EQ(picture().width, 200);
    EXPECT_EQ(picture().height, 150);
}

TEST_F(WizardSequenceTest, OpeningEnablesForwardAndNamesTheFileOnlyWhenThePictureOpens)
{
    EXPECT_FALSE(part<QPushButton>(window, "btnForv")->isEnabled());
    const QString before = part<AutoSizeLabel>(window, "Caption")->text();

    dialogs.cancelOpen();
    QTest::mouseClick(part<QPushButton>(window, "btnOpen"), Qt::LeftButton);
    openPicture(writeJunk(QStringLiteral("notes.bmp")));
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("Bitmap image is not valid.")});
    EXPECT_FALSE(part<QPushButton>(window, "btnForv")->isEnabled());
    EXPECT_EQ(part<AutoSizeLabel>(window, "Caption")->text(), before);

    openDefaultPicture();
    EXPECT_TRUE(part<QPushButton>(window, "btnForv")->isEnabled());
    // The file's name only, not its folders.
    EXPECT_EQ(part<AutoSizeLabel>(window, "Caption")->text(),
              QStringLiteral("Мастер создания обложек: picture.bmp"));
    EXPECT_EQ(run.openedPath(), picturePath);
    EXPECT_EQ(page(), Page::Picture);
}

TEST_F(WizardSequenceTest, ALongFileNameIsShortenedInTheTitleAndWholeInItsTooltip)
{
    const QString name = QStringLiteral("Снимок экрана от 17 декабря 2026 года, окно настроек "
                                        "программы с очень длинным названием.bmp");
    openPicture(writePicture(name, 200, 150));
    const QString title = QStringLiteral("Мастер создания обложек: ") + name;
    const QString shown = part<AutoSizeLabel>(window, "Caption")->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Мастер создания обложек: Снимок")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".bmp")));
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    EXPECT_LE(part<AutoSizeLabel>(window, "Caption")->geometry().right(), window.width() - 1);
    EXPECT_EQ(part<AutoSizeLabel>(window, "Caption")->toolTip(), title);

    // A name that fits is shown whole, with no tooltip.
    openDefaultPicture();
    EXPECT_EQ(part<AutoSizeLabel>(window, "Caption")->text(),
              QStringLiteral("Мастер создания обложек: picture.bmp"));
    EXPECT_TRUE(part<AutoSizeLabel>(window, "Caption")->toolTip().isEmpty());
}

TEST_F(WizardSequenceTest, EnterInAFieldGoesForwardWhereForwardIsEnabled)
{
    // Before a picture is opened "Далее >" is disabled: Enter does nothing.
    QTest::keyClick(part<QLineEdit>(window, "InnerText"), Qt::Key_Return);
    EXPECT_EQ(page(), Page::Picture);
    openDefaultPicture();
    QTest::keyClick(part<QLineEdit>(window, "InnerText"), Qt::Key_Return);
    EXPECT_EQ(page(), Page::Size);
    type(Field::CoverWidth, QStringLiteral("640"));
    QTest::keyClick(part<QLineEdit>(window, "txtWide"), Qt::Key_Enter);
    EXPECT_EQ(page(), Page::Colors);
    EXPECT_EQ(run.composer().cover.width, 640);
    // A failing field keeps the page, as the button does.
    type(Field::TopRed, QStringLiteral("x"));
    QTest::keyClick(part<QLineEdit>(window, "txtTopRed"), Qt::Key_Return);
    EXPECT_EQ(page(), Page::Colors);
    EXPECT_EQ(dialogs.errors().size(), 1);
}

TEST_F(WizardSequenceTest, DisabledButtonsRunNothing)
{
    back();
    forward();
    EXPECT_EQ(page(), Page::Picture);
    openDefaultPicture();
    dialogs.answerSave(dir.filePath(QStringLiteral("cover.bmp")));
    forwardTo(Page::Saved);
    const Surface before = cover();
    forward();
    EXPECT_EQ(page(), Page::Saved);
    EXPECT_TRUE(samePixels(cover(), before));
}

TEST_F(WizardSequenceTest, ALetterInTopRedKeepsTheColorsPageWholeWithTheFieldFocused)
{
    openDefaultPicture();
    forwardTo(Page::Colors);
    window.activateWindow();
    type(Field::TopRed, QStringLiteral("1a"));
    markPreview();
    forward();
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("'1a' is not a valid integer value.")});
    // The page stays as it was, its panel shown, and the failing field has
    // the focus with its text selected, ready to be typed over.
    expectPage(Page::Colors, pageName(Page::Colors), part<BevelPanel>(window, "Colors"), true, true,
               true);
    EXPECT_TRUE(previewMarked());
    EXPECT_EQ(window.focusWidget(), part<QLineEdit>(window, "txtTopRed"));
    EXPECT_EQ(part<QLineEdit>(window, "txtTopRed")->selectedText(), QStringLiteral("1a"));
    // Forward again repeats the same failing transition.
    forward();
    EXPECT_EQ(dialogs.errors().size(), 2);
    expectPage(Page::Colors, pageName(Page::Colors), part<BevelPanel>(window, "Colors"), true, true,
               true);

    type(Field::TopRed, QStringLiteral("12"));
    forward();
    expectPage(Page::Reflection, pageName(Page::Reflection), part<BevelPanel>(window, "Mirrors"),
               true, true, true);
    EXPECT_EQ(dialogs.errors().size(), 2);
}

TEST_F(WizardSequenceTest, BackArrivesOnTheTargetPageAlsoWhenItsPassesFail)
{
    openDefaultPicture();
    forwardTo(Page::Shadow);
    type(Field::ReflectionLength, QStringLiteral("long"));
    markPreview();
    back();
    EXPECT_EQ(dialogs.errors(),
              QStringList{QStringLiteral("'long' is not a valid integer value.")});
    // The reflection page is entered, with its failing field focused; the
    // preview is not redrawn.
    expectPage(Page::Reflection, pageName(Page::Reflection), part<BevelPanel>(window, "Mirrors"),
               true, true, true);
    EXPECT_EQ(window.focusWidget(), part<QLineEdit>(window, "txtMirrorLen"));
    EXPECT_TRUE(previewMarked());
    // The background pass ran before the reflection pass failed.
    EXPECT_TRUE(samePixels(cover(), expectedCover({Step::Background})));

    // A field on an earlier page: going back reaches it.
    type(Field::ReflectionLength, QStringLiteral("200"));
    type(Field::BottomGreen, QStringLiteral("g"));
    forward();
    expectPage(Page::Reflection, pageName(Page::Reflection), part<BevelPanel>(window, "Mirrors"),
               true, true, true);
    back();
    expectPage(Page::Colors, pageName(Page::Colors), part<BevelPanel>(window, "Colors"), true, true,
               true);
    EXPECT_EQ(window.focusWidget(), part<QLineEdit>(window, "txtBottomGreen"));
    EXPECT_EQ(dialogs.errors().size(), 3);
}

TEST_F(WizardSequenceTest, FailedSaveStaysOnTheSavePageAndTriesAgain)
{
    openDefaultPicture();
    forwardTo(Page::Save);
    // A folder that is a regular file: the cover file cannot be created, even as root.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString badPath = blocker + QStringLiteral("/cover.bmp");
    dialogs.answerSave(badPath);
    forward();
    ASSERT_EQ(dialogs.errors().size(), 1);
    EXPECT_TRUE(dialogs.errors().front().startsWith(
        QStringLiteral("Cannot create file \"%1\". ").arg(badPath)))
        << dialogs.errors().front().toStdString();
    expectPage(Page::Save, pageName(Page::Save), nullptr, true, true, true);
    EXPECT_TRUE(samePixels(
        cover(), expectedCover({Step::Background, Step::Shadow, Step::Reflection, Step::Credit})));

    // A second failure, then a save that works: the credit line is where it
    // was, not drawn thicker, so the file is the cover of a first attempt.
    dialogs.answerSave(badPath);
    forward();
    ASSERT_EQ(dialogs.errors().size(), 2);
    const QString goodPath = dir.filePath(QStringLiteral("cover.bmp"));
    dialogs.answerSave(goodPath);
    forward();
    expectPage(Page::Saved, pageName(Page::Save), part<BevelPanel>(window, "Saved"), false, true,
               true);
    const Surface credited =
        expectedCover({Step::Background, Step::Shadow, Step::Reflection, Step::Credit});
    EXPECT_TRUE(samePixels(cover(), credited));
    QFile saved(goodPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), encodeCoverBmp(credited));
    EXPECT_EQ(dialogs.proposedSaveNames().size(), 3);
}

TEST_F(WizardSequenceTest, AFailedOpenLeavesThePictureTheCoverAndTheNames)
{
    openDefaultPicture();
    forwardTo(Page::Shadow);
    back();
    back();
    back();
    back();
    ASSERT_EQ(page(), Page::Picture);
    const Surface composed = cover();
    const QString title = part<AutoSizeLabel>(window, "Caption")->text();
    const QString opened = picturePath;
    openPicture(writeJunk(QStringLiteral("notes.bmp")));
    picturePath = opened; // the picture the wizard goes on with
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("Bitmap image is not valid.")});
    EXPECT_TRUE(samePixels(cover(), composed));
    EXPECT_EQ(part<AutoSizeLabel>(window, "Caption")->text(), title);
    EXPECT_EQ(run.openedPath(), opened);

    // The wizard goes on with the picture the user had.
    forwardTo(Page::Save);
    EXPECT_TRUE(
        samePixels(cover(), expectedCover({Step::Background, Step::Shadow, Step::Reflection})));
    dialogs.cancelSave();
    forward();
    EXPECT_EQ(dialogs.proposedSaveNames(), QStringList{QStringLiteral("Cover picture.bmp")});
}

// A cancelled save leaves the wizard as it was; a save that was made says
// where the cover went.
TEST_F(WizardSequenceTest, ACancelledSaveChangesNothingAndASavedOneSaysWhereTheCoverWent)
{
    openDefaultPicture();
    forwardTo(Page::Save);
    // A copy of its own: a surface's copy shares its pixels until either is drawn on.
    const QImage composed = cover().image().copy();
    markPreview();
    dialogs.cancelSave();
    forward();
    EXPECT_TRUE(dialogs.errors().isEmpty());
    expectPage(Page::Save, pageName(Page::Save), nullptr, true, true, true);
    EXPECT_EQ(cover().image(), composed);
    EXPECT_TRUE(previewMarked());

    // Saved: the last step, with the file named on the page.
    const QString path = dir.filePath(QStringLiteral("Cover picture.png"));
    dialogs.answerSave(path);
    forward();
    expectPage(Page::Saved, pageName(Page::Save), part<BevelPanel>(window, "Saved"), false, true,
               true);
    QLabel* said = part<QLabel>(window, "SavedFile");
    EXPECT_TRUE(said->isVisibleTo(&window));
    EXPECT_EQ(said->text(), QStringLiteral("Обложка сохранена: Cover picture.png"));
    EXPECT_EQ(said->toolTip(), path);
    const Surface credited =
        expectedCover({Step::Background, Step::Shadow, Step::Reflection, Step::Credit});
    EXPECT_TRUE(samePixels(cover(), credited));
    EXPECT_EQ(previewView()->image(), scaledPreview(credited, previewView()->size()));

    // Back twice: the first changes only the step, the second recomposes
    // without the credit; saving again then takes "Далее >" twice.
    back();
    expectPage(Page::Save, pageName(Page::Save), nullptr, false, true, true);
    EXPECT_FALSE(said->isVisibleTo(&window));
    back();
    expectPage(Page::Shadow, pageName(Page::Shadow), part<BevelPanel>(window, "Shadows"), true,
               true, true);
    forward();
    expectPage(Page::Save, pageName(Page::Save), nullptr, true, true, true);
    EXPECT_TRUE(
        samePixels(cover(), expectedCover({Step::Background, Step::Shadow, Step::Reflection})));
    const QString again = dir.filePath(QStringLiteral("Cover with a name far too long for the "
                                                      "panel it is shown on, made longer.jpg"));
    dialogs.answerSave(again);
    forward();
    expectPage(Page::Saved, pageName(Page::Save), part<BevelPanel>(window, "Saved"), false, true,
               true);
    EXPECT_TRUE(samePixels(cover(), credited));
    // A name too long for the panel is shortened in its middle.
    EXPECT_TRUE(said->text().startsWith(QStringLiteral("Обложка сохранена: Cover with")));
    EXPECT_TRUE(said->text().endsWith(QStringLiteral(".jpg")));
    EXPECT_TRUE(said->text().contains(QChar(0x2026)));
    EXPECT_LE(said->fontMetrics().horizontalAdvance(said->text()), said->width());
    EXPECT_EQ(said->toolTip(), again);
}

TEST_F(WizardSequenceTest, LeavingTheSizePageAgainCentresADraggedPicture)
{
    openDefaultPicture();
    forwardTo(Page::Reflection);
    PreviewDrag& drag = run.preview();
    const QPoint centre(previewView()->width() / 2, previewView()->height() / 2);
    QTest::mousePress(previewView(), Qt::LeftButton, {}, centre);
    QTest::mouseMove(previewView(), centre + QPoint(-40, 25));
    QTest::mouseRelease(previewView(), Qt::LeftButton, {}, centre + QPoint(-40, 25));
    ASSERT_FALSE(drag.dragging);
    ASSERT_NE(picture().left, 300);

    back();
    back();
    forward();
    EXPECT_EQ(picture().left, 300);
    EXPECT_EQ(picture().top, 225);
    EXPECT_EQ(picture().right, 500);
    EXPECT_EQ(picture().bottom, 375);
}

TEST_F(WizardSequenceTest, EveryPreviewFitStartsFromTheWindowsPictureArea)
{
    openDefaultPicture();
    const QRect initial = previewView()->geometry();
    ASSERT_EQ(initial, QRect(30, 57, 280, 363));
    const int outerWidth = window.frameGeometry().width();
    const int outerHeight = window.frameGeometry().height();
    // On the offscreen platform the window may have no frame.
    ASSERT_GE(outerWidth, 640);
    ASSERT_GE(outerHeight, 480);
    const int captionHeight = part<AutoSizeLabel>(window, "Caption")->height();
    // A landscape cover's height is fitted from the area's width and centred;
    // any other cover's width from the area's height, centred beside the panels.
    const auto landscape = [&](int height) {
        return QRect(30, (outerHeight + captionHeight - height) / 2, 280, height);
    };
    const auto portrait = [&](int width) {
        return QRect((outerWidth - 300 - width) / 2, 57, width, 363);
    };

    // Changes of proportions back and forth: no fit narrows the next one.
    forward();
    const struct {
        const char* width;
        const char* height;
        QRect preview;
    } sizes[] = {
        {"800", "600", landscape(210)}, // 280 ÷ 800 × 600
        {"600", "800", portrait(272)},  // 363 ÷ 800 × 600 = 272.25
        {"800", "600", landscape(210)}, //
        {"600", "800", portrait(272)},  //
        {"600", "600", portrait(363)},  //
        {"800", "600", landscape(210)}, //
        {"700", "500", landscape(200)}, //
        {"500", "700", portrait(259)},  // 259.29
        {"640", "480", landscape(210)}, //
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.width << " × " << s.height);
        type(Field::CoverWidth, QString::fromLatin1(s.width));
        type(Field::CoverHeight, QString::fromLatin1(s.height));
        forward();
        ASSERT_EQ(page(), Page::Colors);
        EXPECT_EQ(previewView()->geometry(), s.preview);
        // The resized preview is filled completely by the next redraw.
        EXPECT_EQ(previewView()->image(), scaledPreview(cover(), s.preview.size()));
        back();
    }

    // Dragging maps through the last fit exactly: a press in the middle of a
    // 640 × 480 cover's 280 × 210 preview is the cover's middle.
    forward();
    run.preview().startDrag(140, 105, Qt::LeftButton);
    EXPECT_TRUE(run.preview().dragging);
    EXPECT_EQ(QPoint(run.preview().dragX, run.preview().dragY), QPoint(320, 240));
    run.preview().endDrag();
}

TEST_F(WizardSequenceTest, APreviewCollapsedByAnEmptyCoverComesBack)
{
    openDefaultPicture();
    const QRect initial = previewView()->geometry();
    const int outerWidth = window.frameGeometry().width();

    // 800 × 0 collapses the preview's height; the background pass then fails.
    forward();
    type(Field::CoverHeight, QStringLiteral("0"));
    forward();
    EXPECT_EQ(previewView()->height(), 0);
    forward();
    EXPECT_EQ(dialogs.errors().size(), 1);

    // A portrait cover is fitted from the window's picture area again, not
    // from the collapsed box: 363 ÷ 800 × 600 = 272.25.
    back();
    type(Field::CoverWidth, QStringLiteral("600"));
    type(Field::CoverHeight, QStringLiteral("800"));
    forward();
    EXPECT_EQ(previewView()->geometry(),
              QRect((outerWidth - 300 - 272) / 2, initial.y(), 272, initial.height()));
    EXPECT_EQ(previewView()->image(), scaledPreview(cover(), QSize(272, initial.height())));

    // Dragging maps through the fitted preview exactly: 181 × 800 ÷ 363 = 398.9.
    run.preview().startDrag(136, initial.height() / 2, Qt::LeftButton);
    EXPECT_TRUE(run.preview().dragging);
    EXPECT_EQ(QPoint(run.preview().dragX, run.preview().dragY), QPoint(300, 399));
    run.preview().endDrag();
}

} // namespace
} // namespace quill::test
