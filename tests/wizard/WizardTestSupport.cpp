/*
 * Drives the wizard in tests through the widgets a user would touch, and builds the covers that
 * the window's own are compared with. Buttons are found by object name and clicked, and a file
 * choice is queued in the scripted dialogs before the click that asks for it. The expected cover
 * is composed apart from the window, from its current field texts and the last opened picture
 * path, so ask for it only after the fields are typed and openPicture has run.
 */
#include "WizardTestSupport.h"

#include "Arith.h"
#include "CoverBmpWriter.h"
#include "CoverFile.h"
#include "PictureOpener.h"

#include <QFile>
#include <QTest>
#include <cstring>

namespace quill::test {

// Steps run exactly in the order given, and one listed twice runs twice. The picture is moved
// before the first of them, so all of them see its final position.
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
    // The composer ends with this call, so its bitmap is handed over, not referred to.
    return std::move(*composer.cover.bitmap);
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
    // Relies on the Field values running from 0 to FieldCount - 1 without gaps.
    for (int i = 0; i < FieldCount; ++i)
        values.set(Field(i), window.fieldText(Field(i)));
    return values;
}

WizardFixture::WizardFixture()
{
    window.showCentred();
    // Simulated clicks need a window that is on screen. A constructor cannot use FAIL(), which
    // returns a value, so the failure is only recorded.
    if (!QTest::qWaitForWindowExposed(&window))
        ADD_FAILURE() << "the window was not exposed";
}

void WizardFixture::TearDown()
{
    // A leftover answer means that a dialog the test counted on never opened.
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
    // Kept so that expectedCover composes from the same file.
    picturePath = path;
    // Queued first, because the click runs the handler, and so asks the dialog, before mouseClick
    // returns.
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

// Does nothing when the current page is already `target` or a later one.
void WizardFixture::forwardTo(Page target)
{
    while (page() < target) {
        const Page before = page();
        forward();
        // Each click must advance by exactly one page. Without this check a page that refuses to
        // go on would keep the loop running forever.
        if (int(page()) != int(before) + 1) {
            ADD_FAILURE() << "\"Далее >\" did not leave page " << testing::PrintToString(before);
            return;
        }
    }
}

void PrintTo(Page page, std::ostream* os)
{
    *os << int(page) << " (" << pageName(page).toStdString() << ")";
}

void WizardFixture::type(Field field, const QString& text)
{
    window.field(field)->setText(text);
}

void WizardFixture::type(std::initializer_list<std::pair<Field, const char*>> texts)
{
    for (const auto& [field, text] : texts)
        type(field, QString::fromUtf8(text));
}

Surface WizardFixture::expectedCover(const std::vector<Step>& steps, int32_t dx, int32_t dy)
{
    return composedCover(fieldValuesOf(window), picturePath, steps, dx, dy);
}

QList<QWidget*> WizardFixture::visiblePanels()
{
    // The result follows the order of the list below, whatever the stacking order. isVisibleTo
    // ignores whether the window itself is shown.
    QList<QWidget*> shown;
    for (QWidget* panel : {part<BevelPanel>(window, "LoadImg"), part<BevelPanel>(window, "SetSize"),
                           part<BevelPanel>(window, "Colors"), part<BevelPanel>(window, "Mirrors"),
                           part<BevelPanel>(window, "Shadows"), part<BevelPanel>(window, "Saved")})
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
    // Stays true only while nothing has replaced the image or repainted that pixel.
    return previewView()->image().pixelColor(0, 0) == QColor(1, 2, 3);
}

} // namespace quill::test
