#include "FittedPictureView.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(FitInside, KeepsProportionsAndCentres)
{
    struct Case {
        QSize picture, box;
        QRect expected;
    };
    const Case cases[] = {
        // The welcome picture in the window's picture area.
        {{1024, 768}, {280, 357}, {0, 73, 280, 210}},
        {{1024, 768}, {280, 363}, {0, 76, 280, 210}},
        // Enlarging: the height fills the box, the width is centred.
        {{100, 200}, {300, 300}, {75, 0, 150, 300}},
        // Same proportions: fills the box exactly.
        {{400, 300}, {800, 600}, {0, 0, 800, 600}},
        // The side that does not fill is truncated: 3 × 280 / 7 = 120.
        {{7, 3}, {280, 280}, {0, 80, 280, 120}},
        {{3, 7}, {281, 281}, {80, 0, 120, 281}},
        // Square picture in a wide box.
        {{50, 50}, {300, 100}, {100, 0, 100, 100}},
        // Nothing to show.
        {{0, 768}, {280, 357}, QRect()},
        {{1024, 768}, {0, 357}, QRect()},
        // Large sizes do not overflow.
        {{2000000000, 1}, {2000000000, 2000000000}, {0, 999999999, 2000000000, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.picture.width() << "x" << c.picture.height()
                                          << " in " << c.box.width() << "x" << c.box.height());
        EXPECT_EQ(fitInside(c.picture, c.box), c.expected);
    }
}

TEST(FittedPictureView, ShowsThePictureScaledIntoTheFittedRectangleOnly)
{
    QWidget parent;
    parent.setAutoFillBackground(true);
    QPalette p = parent.palette();
    p.setColor(QPalette::Window, QColor(0, 0, 255));
    parent.setPalette(p);
    parent.resize(120, 120);

    // Left half red, right half green.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            picture.setPixelColor(x, y, QColor(0, 255, 0));

    FittedPictureView view(&parent);
    view.setGeometry(10, 10, 100, 100);
    view.setPicture(picture);
    ASSERT_EQ(view.fittedRect(), QRect(0, 25, 100, 50));

    const QImage shot = parent.grab().toImage();
    EXPECT_EQ(shot.pixelColor(15, 60), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(105, 60), QColor(0, 255, 0));
    EXPECT_EQ(shot.pixelColor(15, 35), QColor(255, 0, 0)); // first row of the picture
    // Above and below the picture the view lets the parent show through.
    EXPECT_EQ(shot.pixelColor(60, 34), QColor(0, 0, 255));
    EXPECT_EQ(shot.pixelColor(60, 85), QColor(0, 0, 255));

    // A resized view refits the picture.
    view.resize(50, 100);
    EXPECT_EQ(view.fittedRect(), QRect(0, 37, 50, 25));
    const QImage second = parent.grab().toImage();
    EXPECT_EQ(second.pixelColor(12, 50), QColor(255, 0, 0));
    EXPECT_EQ(second.pixelColor(58, 50), QColor(0, 255, 0));
    EXPECT_EQ(second.pixelColor(35, 30), QColor(0, 0, 255));
}

} // namespace
} // namespace quill
