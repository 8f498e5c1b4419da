#include "PreviewDrag.h"

#include "Arith.h"
#include "Failure.h"
#include "WizardTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <climits>

namespace quill::test {
namespace {

TEST(PreviewMapping, ProductWrapsQuotientRoundsHalvesToEven)
{
    struct Case {
        int32_t position, coverSize, previewSize, expected;
    };
    const Case cases[] = {
        {140, 800, 280, 400},        // 800 × 600 cover in a 280 × 210 preview
        {105, 600, 210, 300},        //
        {1, 700, 280, 2},            // 2.5 to the even 2
        {3, 700, 280, 8},            // 7.5 to the even 8
        {1, 500, 200, 2},            // 2.5
        {5, 700, 280, 12},           // 12.5
        {-1, 700, 280, -2},          // -2.5 to the even -2
        {-3, 700, 280, -8},          // -7.5
        {0, 700, 280, 0},            //
        {281, 700, 280, 702},        // 702.5, past the preview's edge
        {3, 1 << 30, 1, -(1 << 30)}, // 3 × 2^30 wraps before the division
        {INT_MAX, 2, 2, -1},         // the product wraps to -2
        {7, 1, 3, 2},                // 2.333...
        {-100, 800, 158, -506},      // -506.33
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.position << " × " << c.coverSize << " ÷ " << c.previewSize);
        EXPECT_EQ(previewToCover(c.position, c.coverSize, c.previewSize), c.expected);
    }
}

TEST(PreviewMapping, AnEmptyPreviewDividesByZero)
{
    const auto message = [](int32_t position, int32_t coverSize) {
        try {
            previewToCover(position, coverSize, 0);
        } catch (const Failure& f) {
            return f.message();
        }
        return QString();
    };
    EXPECT_EQ(message(3, 800), QStringLiteral("Floating point division by zero"));
    EXPECT_EQ(message(0, 800), QStringLiteral("Invalid floating point operation"));
    EXPECT_EQ(message(5, 0), QStringLiteral("Invalid floating point operation"));
}

TEST(PictureHit, BothRangesIncludeTheirFarEnd)
{
    ImageRecord picture;
    picture.left = 300;
    picture.top = 250;
    picture.width = 200;
    picture.height = 100;
    picture.right = 500;
    picture.bottom = 350;
    struct Case {
        int32_t cx, cy;
        bool hit;
    };
    const Case cases[] = {
        {500, 350, true},  {501, 350, false}, {500, 351, false}, {300, 250, true},
        {299, 250, false}, {300, 249, false}, {400, 300, true},  {-400, 300, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.cx << ", " << c.cy << ")");
        EXPECT_EQ(hitsPicture(picture, c.cx, c.cy), c.hit);
    }
    // Left + Width wraps: nothing is right of INT_MAX, so no column is a hit.
    picture.left = INT_MAX - 10;
    EXPECT_FALSE(hitsPicture(picture, INT_MAX, 300));
}

class PreviewDragTest : public WizardFixture {
protected:
    PreviewDrag& drag() { return run.preview(); }
    QWindow* handle() { return window.windowHandle(); }
    // A preview position in the window's coordinates, for input through the
    // window, where the toolkit picks the receiver and keeps it after a press.
    QPoint inWindow(QPoint previewPos) { return previewView()->mapTo(&window, previewPos); }
    void place(int32_t left, int32_t top)
    {
        ImageRecord& p = run.composer().picture;
        p.left = left;
        p.top = top;
        p.right = wrapAdd(left, p.width);
        p.bottom = wrapAdd(top, p.height);
    }
    void expectPlaced(int32_t left, int32_t top)
    {
        EXPECT_EQ(picture().left, left);
        EXPECT_EQ(picture().top, top);
        EXPECT_EQ(picture().right, left + picture().width);
        EXPECT_EQ(picture().bottom, top + picture().height);
    }
};

TEST_F(PreviewDragTest, PressMapsToTheCoverAndHitsTheInclusiveRanges)
{
    // A 700 × 500 cover in a 280 × 200 preview, the picture 200 × 100 at (300, 250).
    openPicture(writePicture(QStringLiteral("small.bmp"), 200, 100));
    type(Field::CoverWidth, QStringLiteral("700"));
    type(Field::CoverHeight, QStringLiteral("500"));
    forwardTo(Page::Colors);
    ASSERT_EQ(previewView()->size(), QSize(280, 200));
    place(300, 250);

    struct Case {
        QPoint at;
        bool drags;
        QPoint cover;
    };
    const Case cases[] = {
        {{200, 140}, true, {500, 350}}, // the far corner still counts
        {{201, 140}, false, {}},        // 502
        {{200, 141}, false, {}},        // 352
        {{120, 100}, true, {300, 250}}, // the near corner
        {{119, 100}, false, {}},        // 297 (297.5 to even 298)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "press at (" << c.at.x() << ", " << c.at.y() << ")");
        drag().dragging = false;
        QTest::mousePress(previewView(), Qt::LeftButton, {}, c.at);
        EXPECT_EQ(drag().dragging, c.drags);
        if (c.drags) {
            EXPECT_EQ(QPoint(drag().dragX, drag().dragY), c.cover);
        }
        QTest::mouseRelease(previewView(), Qt::LeftButton, {}, c.at);
        EXPECT_FALSE(drag().dragging);
    }

    // x = 1 and y = 1 map to 2 (2.5 to even), x = 3 to 8 (7.5 to even); any button.
    place(0, 0);
    QTest::mousePress(previewView(), Qt::RightButton, {}, QPoint(1, 1));
    EXPECT_TRUE(drag().dragging);
    EXPECT_EQ(QPoint(drag().dragX, drag().dragY), QPoint(2, 2));
    // A press during a drag that hits starts it anew; one that misses leaves it.
    QTest::mousePress(previewView(), Qt::MiddleButton, {}, QPoint(3, 1));
    EXPECT_EQ(QPoint(drag().dragX, drag().dragY), QPoint(8, 2));
    QTest::mousePress(previewView(), Qt::LeftButton, {}, QPoint(270, 190));
    EXPECT_TRUE(drag().dragging);
    EXPECT_EQ(QPoint(drag().dragX, drag().dragY), QPoint(8, 2));
    QTest::mouseRelease(previewView(), Qt::MiddleButton, {}, QPoint(3, 1));
    EXPECT_FALSE(drag().dragging);
    // Let go of the other buttons too, so that no test after this one starts
    // with buttons held.
    QTest::mouseRelease(previewView(), Qt::LeftButton, {}, QPoint(270, 190));
    QTest::mouseRelease(previewView(), Qt::RightButton, {}, QPoint(1, 1));
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST_F(PreviewDragTest, DragOffTheCoverAndBackReturnsThePictureExactly)
{
    openDefaultPicture();
    forwardTo(Page::Reflection);
    const Surface centred = expectedCover({Step::Background, Step::Shadow, Step::Reflection});
    ASSERT_EQ(previewView()->size(), QSize(280, 210));
    expectPlaced(300, 225);

    // Through the window, so that the moves outside the preview, and outside
    // the window, reach the preview only through the grab of the press.
    const QPoint start(140, 105); // cover (400, 300)
    QTest::mousePress(handle(), Qt::LeftButton, {}, inWindow(start));
    ASSERT_TRUE(drag().dragging);
    const struct {
        QPoint at;
        QPoint cover;
    } moves[] = {
        {{150, 100}, {429, 286}},   // 428.57, 285.71
        {{-60, -45}, {-171, -129}}, // beyond the preview's top-left: the picture leaves the cover
        {{-200, 300}, {-571, 857}}, // wholly off, below the cover
        {{400, 250}, {1143, 714}},  // wholly off, to the right
        {start, {400, 300}},        // back where the drag started
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << "move to (" << m.at.x() << ", " << m.at.y() << ")");
        QTest::mouseMove(handle(), inWindow(m.at));
        EXPECT_EQ(QPoint(drag().dragX, drag().dragY), m.cover);
        const QPoint offset = m.cover - QPoint(400, 300);
        expectPlaced(300 + offset.x(), 225 + offset.y());
        EXPECT_TRUE(
            samePixels(cover(), expectedCover({Step::Background, Step::Shadow, Step::Reflection},
                                              offset.x(), offset.y())));
        EXPECT_EQ(previewView()->image(), scaledPreview(cover(), previewView()->size()));
    }
    expectPlaced(300, 225);
    EXPECT_TRUE(samePixels(cover(), centred));

    // The release ends the drag; later moves, with no button, change nothing.
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, inWindow(start));
    EXPECT_FALSE(drag().dragging);
    markPreview();
    QTest::mouseMove(handle(), inWindow({60, 60}));
    QTest::mouseMove(handle(), inWindow({61, 80}));
    expectPlaced(300, 225);
    EXPECT_TRUE(samePixels(cover(), centred));
    EXPECT_TRUE(previewMarked());
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// A picture dragged wholly off the cover shows nowhere to press on: any
// press on the preview grabs it then, and a drag brings it back.
TEST_F(PreviewDragTest, APictureWhollyOffTheCoverIsGrabbedByAPressAnywhere)
{
    openDefaultPicture(); // 200 × 150 on an 800 × 600 cover
    forwardTo(Page::Reflection);
    const struct {
        int32_t left, top;
        bool offTheCover;
    } places[] = {
        {800, 225, true},    {799, 225, false},  // its first column on the cover's last
        {-200, 225, true},   {-199, 225, false}, // its last column on the cover's first
        {300, 600, true},    {300, 599, false},  //
        {300, -150, true},   {300, -149, false}, //
        {-5000, 9000, true}, {2000, -3000, true},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(testing::Message() << "picture at (" << p.left << ", " << p.top << ")");
        place(p.left, p.top);
        QTest::mousePress(previewView(), Qt::LeftButton, {}, QPoint(14, 21)); // cover (40, 60)
        EXPECT_EQ(drag().dragging, p.offTheCover);
        if (p.offTheCover) {
            EXPECT_EQ(QPoint(drag().dragX, drag().dragY), QPoint(40, 60));
        }
        QTest::mouseRelease(previewView(), Qt::LeftButton, {}, QPoint(14, 21));
    }

    // Dragged off through the window, then grabbed away from it and brought back.
    place(300, 225);
    QTest::mousePress(handle(), Qt::LeftButton, {}, inWindow({140, 105}));
    QTest::mouseMove(handle(), inWindow({400, 250})); // by (743, 414)
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, inWindow({400, 250}));
    expectPlaced(300 + 743, 225 + 414);
    QTest::mousePress(handle(), Qt::LeftButton, {}, inWindow({210, 146})); // cover (600, 417)
    ASSERT_TRUE(drag().dragging);
    QTest::mouseMove(handle(), inWindow({-50, 1})); // cover (-143, 3): back by (743, 414)
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, inWindow({-50, 1}));
    expectPlaced(300, 225);
    EXPECT_TRUE(
        samePixels(cover(), expectedCover({Step::Background, Step::Shadow, Step::Reflection})));
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

TEST_F(PreviewDragTest, PressAndReleaseWithoutAMoveChangeNothing)
{
    openDefaultPicture();
    forwardTo(Page::Shadow);
    const Surface before = cover();
    const QImage preview = previewView()->image();
    QTest::mouseClick(previewView(), Qt::LeftButton, {}, QPoint(140, 105));
    EXPECT_FALSE(drag().dragging);
    EXPECT_TRUE(samePixels(cover(), before));
    EXPECT_EQ(previewView()->image(), preview);
}

TEST_F(PreviewDragTest, EveryMoveRecomposesAlsoWithoutAChangeOfPosition)
{
    openDefaultPicture();
    forwardTo(Page::Colors);
    // The first visit of the colours page: no pass has run, yet a drag shows
    // the whole composition.
    ASSERT_TRUE(samePixels(cover(), expectedCover({})));
    drag().startDrag(140, 105, Qt::LeftButton);
    drag().dragTo(140, 105, Qt::LeftButton);
    EXPECT_TRUE(
        samePixels(cover(), expectedCover({Step::Background, Step::Shadow, Step::Reflection})));

    // Same position, new fields of all three setting pages: all taken.
    type(Field::TopRed, QStringLiteral("90"));
    type(Field::ShadowLength, QStringLiteral("70"));
    type(Field::ReflectionLength, QStringLiteral("40"));
    drag().dragTo(140, 105, Qt::LeftButton);
    expectPlaced(300, 225);
    EXPECT_TRUE(
        samePixels(cover(), expectedCover({Step::Background, Step::Shadow, Step::Reflection})));
    EXPECT_EQ(previewView()->image(), scaledPreview(cover(), previewView()->size()));
}

TEST_F(PreviewDragTest, AFailingPassKeepsTheMoveButEndsTheDrag)
{
    openDefaultPicture();
    forwardTo(Page::Reflection);
    QTest::mousePress(handle(), Qt::LeftButton, {}, inWindow({140, 105}));
    type(Field::ShadowLength, QStringLiteral("1x"));
    markPreview();
    QTest::mouseMove(handle(), inWindow({150, 105})); // cover x 428.57 → 429
    EXPECT_EQ(dialogs.errors(), QStringList{QStringLiteral("'1x' is not a valid integer value.")});
    EXPECT_FALSE(drag().dragging);
    expectPlaced(329, 225);
    EXPECT_TRUE(previewMarked());
    // The background pass ran before the shadow pass failed.
    EXPECT_TRUE(samePixels(cover(), expectedCover({Step::Background}, 29, 0)));

    // With the field mended, the button still held moves nothing until it is
    // pressed again: one error, not one per move.
    type(Field::ShadowLength, QStringLiteral("50"));
    QTest::mouseMove(handle(), inWindow({151, 105}));
    EXPECT_EQ(dialogs.errors().size(), 1);
    expectPlaced(329, 225);
    EXPECT_TRUE(previewMarked());
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, inWindow({151, 105}));

    QTest::mousePress(handle(), Qt::LeftButton, {}, inWindow({151, 105})); // 431.43 → 431
    QTest::mouseMove(handle(), inWindow({150, 105}));                      // 429
    expectPlaced(327, 225);
    EXPECT_TRUE(samePixels(
        cover(), expectedCover({Step::Background, Step::Shadow, Step::Reflection}, 27, 0)));
    EXPECT_FALSE(previewMarked());
    QTest::mouseRelease(handle(), Qt::LeftButton, {}, inWindow({150, 105}));
    EXPECT_FALSE(drag().dragging);
}

// A field that fails during a drag is shown as after a failed "Далее >": its
// page, wherever the drag was, and the field focused with its text selected.
TEST_F(PreviewDragTest, AFieldFailingDuringADragIsShownOnItsPageFocused)
{
    const struct {
        Page dragOn;
        Field field;
        Page fieldOn;
        const char* panel;
    } cases[] = {
        {Page::Reflection, Field::ShadowAngle, Page::Shadow, "Shadows"},
        {Page::Shadow, Field::TopBlue, Page::Colors, "Colors"},
        {Page::Colors, Field::StartShading, Page::Reflection, "Mirrors"},
        {Page::Save, Field::ShadowRed, Page::Shadow, "Shadows"},
        {Page::Saved, Field::TransparentGreen, Page::Colors, "Colors"},
        {Page::Reflection, Field::ReflectionLength, Page::Reflection, "Mirrors"},
    };
    openDefaultPicture();
    window.activateWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "a drag on " << testing::PrintToString(c.dragOn)
                                        << " with " << fieldName(c.field).toStdString());
        if (c.dragOn == Page::Saved)
            dialogs.answerSave(dir.filePath(QStringLiteral("cover.bmp")));
        forwardTo(c.dragOn);
        ASSERT_EQ(page(), c.dragOn);
        part<QPushButton>(window, "btnPrev")->setFocus();
        const QString good = window.field(c.field)->text();
        const QString bad = QStringLiteral("3O");
        type(c.field, bad);
        const qsizetype errors = dialogs.errors().size();
        QTest::mousePress(handle(), Qt::LeftButton, {}, inWindow({140, 105}));
        QTest::mouseMove(handle(), inWindow({150, 105}));
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, inWindow({150, 105}));
        EXPECT_EQ(dialogs.errors().mid(errors),
                  QStringList{QStringLiteral("'3O' is not a valid integer value.")});

        EXPECT_EQ(page(), c.fieldOn);
        EXPECT_EQ(part<AutoSizeLabel>(window, "CurCaption")->text(), pageName(c.fieldOn));
        EXPECT_EQ(visiblePanels(), QList<QWidget*>{part<BevelPanel>(window, c.panel)});
        EXPECT_EQ(part<BevelPanel>(window, c.panel)->geometry(), QRect(332, 69, 300, 370));
        EXPECT_TRUE(part<QPushButton>(window, "btnForv")->isEnabled());
        EXPECT_TRUE(part<QPushButton>(window, "btnPrev")->isEnabled());
        EXPECT_TRUE(previewView()->isVisibleTo(&window));
        EXPECT_EQ(window.focusWidget(), window.field(c.field));
        EXPECT_EQ(window.field(c.field)->selectedText(), bad);

        // Mended there, the wizard goes on from that page.
        type(c.field, good);
        const Page next = Page(int(c.fieldOn) + 1);
        forward();
        EXPECT_EQ(page(), next);
        while (page() > Page::Size)
            back();
    }
    EXPECT_EQ(dialogs.errors().size(), std::size(cases));
}

// The release of a drag can go elsewhere (a message box that opened during
// the drag takes it): the next move without the drag's button ends the drag
// and changes nothing, instead of dragging the picture with the bare pointer.
TEST_F(PreviewDragTest, AMoveWithoutTheDragsButtonEndsTheDrag)
{
    openDefaultPicture();
    forwardTo(Page::Reflection);
    const Surface centred = cover();
    for (const Qt::MouseButtons held :
         {Qt::MouseButtons(Qt::NoButton), Qt::MouseButtons(Qt::RightButton)}) {
        SCOPED_TRACE(int(held));
        drag().startDrag(140, 105, Qt::LeftButton);
        ASSERT_TRUE(drag().dragging);
        markPreview();
        QMouseEvent move(QEvent::MouseMove, QPointF(170, 120), QPointF(170, 120), Qt::NoButton,
                         held, Qt::NoModifier);
        QApplication::sendEvent(previewView(), &move);
        EXPECT_FALSE(drag().dragging);
        expectPlaced(300, 225);
        EXPECT_TRUE(samePixels(cover(), centred));
        EXPECT_TRUE(previewMarked());
    }
    // A drag held by another button goes on while that button is held.
    drag().startDrag(140, 105, Qt::RightButton);
    drag().dragTo(150, 105, Qt::RightButton);
    expectPlaced(329, 225);
    EXPECT_TRUE(drag().dragging);
    EXPECT_TRUE(dialogs.errors().isEmpty());
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST_F(PreviewDragTest, ShowPreviewIsANearestSampleCopyPaintedBeforeItReturns)
{
    openDefaultPicture();
    forwardTo(Page::Reflection);
    PaintCounter counter;
    previewView()->installEventFilter(&counter);
    drag().showPreview();
    EXPECT_GE(counter.paints, 1);
    previewView()->removeEventFilter(&counter);

    // Every preview pixel is the cover pixel at (x × W ÷ w, y × H ÷ h), truncated.
    const QImage& shown = previewView()->image();
    ASSERT_EQ(shown.size(), QSize(280, 210));
    for (int y = 0; y < shown.height(); y += 7) {
        for (int x = 0; x < shown.width(); x += 3) {
            const uint8_t* c = cover().rowAddress(y * 600 / 210) + 3 * (x * 800 / 280);
            ASSERT_EQ(shown.pixelColor(x, y), QColor(c[2], c[1], c[0])) << x << ", " << y;
        }
    }
}

TEST_F(PreviewDragTest, TheRunStartsWithTheBackdropColorsAndNoDrag)
{
    EXPECT_FALSE(drag().dragging);
    EXPECT_EQ(run.sequence().currentPage(), Page::Picture);
    EXPECT_EQ(run.composer().settings.topColor, BackdropTopColor);
    EXPECT_EQ(run.composer().settings.bottomColor, BackdropBottomColor);
    // The window painted its backdrop with the composer's gradient.
    EXPECT_EQ(run.composer().gradient().length(), 480);
    EXPECT_EQ(run.composer().gradient().start(), BackdropTopColor);
}

} // namespace
} // namespace quill::test
