// The window on a screen of two device pixels per pixel (run with
// QT_SCALE_FACTOR=2): the same layout, with the preview and the welcome
// picture drawn from the pictures' own pixels rather than enlarged.

#include "FittedPictureView.h"
#include "WelcomePicture.h"
#include "WizardTestSupport.h"

namespace quill::test {
namespace {

// What a widget shows, in device pixels.
QImage shown(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_BGR888);
}

// `source` scaled into an image of `size`, as the views scale.
QImage scaledTo(const Surface& source, QSize size)
{
    QImage scaled(size, QImage::Format_BGR888);
    scaledCopy(scaled, source);
    return scaled;
}

class HighDpiTest : public WizardFixture {
protected:
    void SetUp() override
    {
        if (window.devicePixelRatioF() != 2)
            GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
    }
};

TEST_F(HighDpiTest, ThePreviewShowsTheCoverAtTheScreensResolution)
{
    openDefaultPicture();
    // A background with a new colour every few rows: detail that the
    // preview's own pixels cannot hold.
    type(Field::BottomRed, QStringLiteral("255"));
    type(Field::BottomBlue, QStringLiteral("255"));
    forwardTo(Page::Reflection);
    // The layout is that of one device pixel per pixel.
    ASSERT_EQ(previewView()->size(), QSize(280, 210));
    EXPECT_EQ(previewView()->image(), scaledPreview(cover(), QSize(280, 210)));

    const QImage device = shown(previewView());
    ASSERT_EQ(device.size(), QSize(560, 420));
    EXPECT_EQ(device, scaledTo(cover(), QSize(560, 420)));
    // Not the small preview doubled: that loses every other row and column.
    const QImage doubled = previewView()->image().scaled(560, 420);
    EXPECT_NE(device, doubled.convertToFormat(QImage::Format_BGR888));
}

TEST_F(HighDpiTest, TheWelcomePictureShowsItsOwnPixels)
{
    const QRect target = part<FittedPictureView>(window, "Image1")->fittedRect();
    ASSERT_FALSE(target.isEmpty());
    const QImage device = shown(part<FittedPictureView>(window, "Image1"));
    const QRect deviceTarget(target.topLeft() * 2, target.size() * 2);
    EXPECT_EQ(device.copy(deviceTarget),
              scaledTo(Surface::fromImage(welcomePicture()), deviceTarget.size()));
}

} // namespace
} // namespace quill::test
