#include "PreviewView.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace quill {
namespace {

QList<int> point(const QList<QVariant>& args)
{
    return {args.at(0).toInt(), args.at(1).toInt()};
}

TEST(PreviewView, ImageFollowsTheViewSizeAlsoWhileHidden)
{
    QWidget window;
    window.resize(400, 400);
    PreviewView view(&window);
    view.hide();
    view.setGeometry(30, 63, 280, 357);
    EXPECT_EQ(view.image().size(), QSize(280, 357));
    EXPECT_EQ(view.image().format(), QImage::Format_BGR888);

    // Drawn pixels in the area common to both sizes survive a resize.
    view.image().setPixelColor(5, 5, QColor(10, 20, 30));
    view.resize(280, 210);
    ASSERT_EQ(view.image().size(), QSize(280, 210));
    EXPECT_EQ(view.image().pixelColor(5, 5), QColor(10, 20, 30));

    view.resize(0, 210);
    EXPECT_TRUE(view.image().isNull());
}

TEST(PreviewView, ShowsItsImageUnscaled)
{
    QWidget window;
    window.resize(100, 100);
    PreviewView view(&window);
    view.setGeometry(10, 10, 20, 10);
    view.image().fill(QColor(0, 0, 0));
    view.image().setPixelColor(19, 9, QColor(200, 100, 50));
    const QImage shot = window.grab().toImage();
    EXPECT_EQ(shot.pixelColor(29, 19), QColor(200, 100, 50));
    EXPECT_EQ(shot.pixelColor(28, 19), QColor(0, 0, 0));
}

TEST(PreviewView, ReportsPressMoveAndReleaseAlsoOutsideAfterAPress)
{
    QWidget window;
    window.resize(400, 300);
    PreviewView view(&window);
    view.setGeometry(50, 40, 200, 150);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QSignalSpy pressed(&view, &PreviewView::mousePressed);
    QSignalSpy moved(&view, &PreviewView::mouseMoved);
    QSignalSpy released(&view, &PreviewView::mouseReleased);

    // Through the window system, so that the toolkit picks the widget under
    // the mouse and keeps it for the moves and the release.
    QWindow* handle = window.windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(60, 50));
    // Past the view's top-left and past its bottom-right: the view keeps the mouse.
    QTest::mouseMove(handle, QPoint(20, 10));
    QTest::mouseMove(handle, QPoint(390, 290));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(5, 295));

    ASSERT_EQ(pressed.size(), 1);
    EXPECT_EQ(point(pressed.at(0)), (QList<int>{10, 10}));
    // The toolkit may add moves to the press and release positions.
    QList<QList<int>> moves;
    for (const QList<QVariant>& args : moved)
        moves << point(args);
    const qsizetype beforeTopLeft = moves.indexOf(QList<int>{-30, -30});
    const qsizetype pastBottomRight = moves.indexOf(QList<int>{340, 250});
    EXPECT_GE(beforeTopLeft, 0);
    EXPECT_GT(pastBottomRight, beforeTopLeft);
    ASSERT_EQ(released.size(), 1);
    EXPECT_EQ(point(released.at(0)), (QList<int>{-45, 255}));
}

} // namespace
} // namespace quill
