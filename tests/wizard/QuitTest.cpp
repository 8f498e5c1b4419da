// Quitting: "Выход" and the window's close box ask once before a cover with
// unsaved work is thrown away; ending signals close the window unasked.

#include "CloseOnSignals.h"
#include "WizardTestSupport.h"

#include <QApplication>
#include <csignal>

namespace quill::test {
namespace {

const QString Question = QStringLiteral("Обложка изменена и не сохранена. Выйти без сохранения?");

class QuitTest : public WizardFixture {
protected:
    void clickExit() { QTest::mouseClick(part<QPushButton>(window, "btnExit"), Qt::LeftButton); }
    // Whether the window is still there.
    bool open() { return window.isVisible(); }
    void saveAs(const QString& name)
    {
        dialogs.answerSave(dir.filePath(name));
        forwardTo(Page::Saved);
    }
    void drag()
    {
        QWindow* handle = window.windowHandle();
        const auto at = [&](QPoint p) { return previewView()->mapTo(&window, p); };
        QTest::mousePress(handle, Qt::LeftButton, {}, at({140, 105}));
        QTest::mouseMove(handle, at({150, 110}));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, at({150, 110}));
    }
};

TEST_F(QuitTest, NothingIsAskedWithoutACover)
{
    clickExit();
    EXPECT_FALSE(open());
    window.show();
    openDefaultPicture();
    forward();
    window.close();
    EXPECT_FALSE(open());
    EXPECT_TRUE(dialogs.questions().isEmpty());
}

TEST_F(QuitTest, AnUnsavedCoverIsKeptOnNoAndThrownAwayOnYes)
{
    openDefaultPicture();
    forwardTo(Page::Reflection);
    const QImage composed = cover().image().copy();
    dialogs.answerQuestion(false);
    clickExit();
    EXPECT_TRUE(open());
    EXPECT_EQ(dialogs.questions(), QStringList{Question});
    EXPECT_EQ(page(), Page::Reflection);
    EXPECT_EQ(cover().image(), composed);

    // The close box asks the same, once.
    dialogs.answerQuestion(false);
    window.close();
    EXPECT_TRUE(open());
    dialogs.answerQuestion(true);
    clickExit();
    EXPECT_FALSE(open());
    EXPECT_EQ(dialogs.questions(), (QStringList{Question, Question, Question}));
}

// Only a change since the last save counts: going back a page after saving,
// which paints the cover again without its credit, is none.
TEST_F(QuitTest, ACoverIsAskedAboutOnlyWhenChangedSinceItWasSaved)
{
    openDefaultPicture();
    saveAs(QStringLiteral("cover.png"));
    clickExit();
    EXPECT_FALSE(open());
    window.show();
    back();
    back(); // the shadow page: recomposed without the credit
    ASSERT_EQ(page(), Page::Shadow);
    window.close();
    EXPECT_FALSE(open());
    EXPECT_TRUE(dialogs.questions().isEmpty());

    // A drag changes it.
    window.show();
    drag();
    dialogs.answerQuestion(false);
    clickExit();
    EXPECT_TRUE(open());
    EXPECT_EQ(dialogs.questions(), QStringList{Question});
    // Saved again, nothing to ask.
    saveAs(QStringLiteral("cover 2.png"));
    clickExit();
    EXPECT_FALSE(open());

    // Going back to the first page changes nothing either.
    window.show();
    while (page() > Page::Picture)
        back();
    clickExit();
    EXPECT_FALSE(open());

    // A field typed over is a change, until a new picture is opened: its
    // cover is not made yet.
    window.show();
    type(Field::TopRed, QStringLiteral("90"));
    dialogs.answerQuestion(false);
    clickExit();
    EXPECT_TRUE(open());
    openDefaultPicture();
    clickExit();
    EXPECT_FALSE(open());
    EXPECT_EQ(dialogs.questions(), (QStringList{Question, Question}));
}

TEST_F(QuitTest, EndingSignalsCloseWithoutAsking)
{
    closeOnTerminationSignals(window);
    openDefaultPicture();
    forwardTo(Page::Shadow);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        window.show();
        ASSERT_TRUE(open());
        ::raise(signal);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !open(); }));
    }
    EXPECT_TRUE(dialogs.questions().isEmpty());
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, SIG_DFL);
}

} // namespace
} // namespace quill::test
