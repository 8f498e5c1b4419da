#include "WizardTestSupport.h"

#include "Arith.h"
#include "CoverBmpWriter.h"
#include "CoverFile.h"
#include "PictureOpener.h"

#include <QFile>
#include <QTest>
#include <cstring>

namespace quill::test {

Surface composedCover(const FieldValues& fields, const QString& path,
                      const std::vector<Step>& steps, int32_t dx, int32_t dy)
{
    Composer composer(fields);
    composer.openPicture([&] { return openPictureFile(path); });
    composer.readPicture();
    composer.applySize();
    composer.movePicture(dx, dy);
    for (Step step : steps) {
        switch (step) {
        case Step::Background:
            composer.paintBackground();
            break;
        case Step::Shadow:
            composer.paintShadow();
            break;
        case Step::Reflection:
            composer.paintPictureWithReflection();
            break;
        case Step::Credit:
            composer.drawCredit();
            break;
        }
    }
    return std::move(*composer.cover.bitmap);
}

::testing::AssertionResult sameCover(const Surface& actual, const Surface& expected)
{
    if (actual.width() != expected.width() || actual.height() != expected.height())
        return ::testing::AssertionFailure()
               << "size " << actual.width() << "x" << actual.height() << ", expected "
               << expected.width() << "x" << expected.height();
    for (int32_t y = 0; y < actual.height(); ++y) {
        const uint8_t* a = actual.rowAddress(y);
        const uint8_t* e = expected.rowAddress(y);
        if (std::memcmp(a, e, size_t(actual.width()) * 3) == 0)
            continue;
        int32_t x = 0;
        while (std::memcmp(a + 3 * x, e + 3 * x, 3) == 0)
            ++x;
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is BGR " << int(a[3 * x]) << " "
               << int(a[3 * x + 1]) << " " << int(a[3 * x + 2]) << ", expected " << int(e[3 * x])
               << " " << int(e[3 * x + 1]) << " " << int(e[3 * x + 2]);
    }
    return ::testing::AssertionSuccess();
}

QImage scaledPreview(const Surface& cover, QSize size)
{
    QImage image(size, QImage::Format_BGR888);
    scaledCopy(image, cover);
    return image;
}

FieldValues fieldValuesOf(const MainWindow& window)
{
    FieldValues values;
    for (int i = 0; i < FieldCount; ++i)
        values.set(Field(i), window.fieldText(Field(i)));
    return values;
}

WizardFixture::WizardFixture()
{
    window.showCentred();
    if (!QTest::qWaitForWindowExposed(&window))
        ADD_FAILURE() << "the window was not exposed";
}

void WizardFixture::TearDown()
{
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

QString WizardFixture::writePicture(const QString& name, int32_t width, int32_t height)
{
    const QString path = dir.filePath(name);
    writeCoverFile(path, keyedPatternPicture(width, height, makeColorRef(255, 0, 255)));
    return path;
}

QString WizardFixture::writeJunk(const QString& name)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    file.write("not a picture at all, but long enough for a header");
    return path;
}

void WizardFixture::openPicture(const QString& path)
{
    picturePath = path;
    dialogs.answerOpen(path);
    QTest::mouseClick(part<QPushButton>(window, "btnOpen"), Qt::LeftButton);
}

void WizardFixture::openDefaultPicture()
{
    openPicture(writePicture(QStringLiteral("picture.bmp"), 200, 150));
}

void WizardFixture::forward()
{
    QTest::mouseClick(part<QPushButton>(window, "btnForv"), Qt::LeftButton);
}

void WizardFixture::back()
{
    QTest::mouseClick(part<QPushButton>(window, "btnPrev"), Qt::LeftButton);
}

void WizardFixture::forwardTo(int target)
{
    while (step() < target) {
        const int before = step();
        forward();
        if (step() != before + 1) {
            ADD_FAILURE() << "\"Далее >\" did not leave step " << before;
            return;
        }
    }
}

void WizardFixture::type(Field field, const QString& text)
{
    window.field(field)->setText(text);
}

Surface WizardFixture::expectedCover(const std::vector<Step>& steps, int32_t dx, int32_t dy)
{
    return composedCover(fieldValuesOf(window), picturePath, steps, dx, dy);
}

QList<QWidget*> WizardFixture::visiblePanels()
{
    QList<QWidget*> shown;
    for (QWidget* panel : {part<BevelPanel>(window, "LoadImg"), part<BevelPanel>(window, "SetSize"),
                           part<BevelPanel>(window, "Colors"), part<BevelPanel>(window, "Mirrors"),
                           part<BevelPanel>(window, "Shadows")})
        if (panel->isVisibleTo(&window))
            shown << panel;
    return shown;
}

void WizardFixture::markPreview()
{
    previewView()->image().setPixelColor(0, 0, QColor(1, 2, 3));
}

bool WizardFixture::previewMarked()
{
    return previewView()->image().pixelColor(0, 0) == QColor(1, 2, 3);
}

} // namespace quill::test
