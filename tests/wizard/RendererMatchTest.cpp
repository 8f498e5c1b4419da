#include "WizardTestSupport.h"

#include <QFile>
#include <QImage>
#include <QProcess>

namespace quill::test {
namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the built quillbox-render; its standard error, or "" when it succeeded.
QString render(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUILLBOX_RENDER_EXE), arguments);
    if (!process.waitForFinished(60000))
        return QStringLiteral("quillbox-render did not finish");
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("exit %1: ").arg(process.exitCode()) +
               QString::fromLocal8Bit(process.readAllStandardError());
    return {};
}

class RendererMatchTest : public WizardFixture {};

// The wizard and the command-line renderer share the composer; a cover saved
// from the window after a drag and one that quillbox-render makes with the
// same field texts and the same offset must be the same file.
TEST_F(RendererMatchTest, SavedCoverEqualsTheRenderedOneByteForByte)
{
    openPicture(writePicture(QStringLiteral("shot.bmp"), 300, 220));
    type({
        {Field::Caption, "Quillbox Pro"},
        {Field::CoverWidth, "720"},
        {Field::CoverHeight, "540"},
        {Field::TopRed, "30"},
        {Field::TopGreen, "60"},
        {Field::TopBlue, "120"},
        {Field::BottomRed, "250"},
        {Field::BottomGreen, "240"},
        {Field::BottomBlue, "200"},
        {Field::ReflectionLength, "120"},
        {Field::StartShading, "90"},
        {Field::ShadowLength, "45"},
        {Field::ShadowAngle, "25"},
        {Field::ShadowRed, "40"},
        {Field::ShadowGreen, "20"},
        {Field::ShadowBlue, "10"},
    });
    forwardTo(Page::Reflection);

    // Drag the picture through the window: press on it, move in steps, release.
    QWindow* handle = window.windowHandle();
    const auto inWindow = [&](QPoint p) { return previewView()->mapTo(&window, p); };
    QTest::mousePress(handle, Qt::LeftButton, {}, inWindow({140, 105}));
    ASSERT_TRUE(run.preview().dragging);
    const QPoint start(run.preview().dragX, run.preview().dragY);
    for (const QPoint p : {QPoint(150, 110), QPoint(175, 96), QPoint(181, 91)})
        QTest::mouseMove(handle, inWindow(p));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, inWindow({181, 91}));
    const QPoint offset = QPoint(run.preview().dragX, run.preview().dragY) - start;
    ASSERT_NE(offset, QPoint(0, 0));

    const QString saved = dir.filePath(QStringLiteral("from the wizard.bmp"));
    dialogs.answerSave(saved);
    forwardTo(Page::Saved);
    ASSERT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join('\n').toStdString();

    const QString rendered = dir.filePath(QStringLiteral("from the renderer.bmp"));
    const std::pair<const char*, QString> options[] = {
        {"--caption", "Quillbox Pro"},
        {"--width", "720"},
        {"--height", "540"},
        {"--top", "30,60,120"},
        {"--bottom", "250,240,200"},
        {"--mirror-length", "120"},
        {"--start-shading", "90"},
        {"--shadow-length", "45"},
        {"--shadow-angle", "25"},
        {"--shadow-color", "40,20,10"},
        {"--offset", QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())},
    };
    QStringList arguments;
    for (const auto& [option, value] : options)
        arguments << QString::fromLatin1(option) << value;
    const QString error = render(arguments << "-o" << rendered << picturePath);
    ASSERT_EQ(error, QString());

    const QByteArray wizardFile = fileBytes(saved);
    ASSERT_EQ(wizardFile.size(), 54 + 540 * 720 * 3);
    EXPECT_TRUE(wizardFile == fileBytes(rendered));
}

// Whatever the name asks for, the window writes the renderer's file: PNG,
// JPEG at its default quality, lossless WebP, and the bitmap for a name
// without an extension.
TEST_F(RendererMatchTest, ACoverSavedInEachFormatIsTheRenderersFile)
{
    openPicture(writePicture(QStringLiteral("shot.bmp"), 240, 180));
    type(Field::Caption, QStringLiteral("PNG"));
    type(Field::TopGreen, QStringLiteral("90"));
    const struct {
        const char* name;
        const char* magic;
    } formats[] = {
        {"cover.png", "\x89PNG"},
        {"cover.jpg", "\xff\xd8\xff"},
        {"cover.JPEG", "\xff\xd8\xff"},
        {"cover.webp", "RIFF"},
        {"cover", "BM"},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        const QString saved = dir.filePath(QStringLiteral("wizard ") + f.name);
        dialogs.answerSave(saved);
        forwardTo(Page::Saved);
        ASSERT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join('\n').toStdString();

        const QString rendered = dir.filePath(QStringLiteral("renderer ") + f.name);
        ASSERT_EQ(render({"--caption", "PNG", "--top", "0,90,0", "-o", rendered, picturePath}),
                  QString());
        const QByteArray wizardFile = fileBytes(saved);
        EXPECT_TRUE(wizardFile.startsWith(f.magic));
        EXPECT_TRUE(wizardFile == fileBytes(rendered));
        // Back to the shadow page and forward to save again.
        back();
        back();
        forward();
    }
}

// A screenshot's transparent pixels: the window opens the PNG with the
// transparent colour of the moment, and the colour chosen afterwards is the
// one the saved cover shows through them, as in the renderer.
TEST_F(RendererMatchTest, APngWithTransparencyOpenedBeforeItsColorIsChosenSavesAsRendered)
{
    QImage screenshot(260, 170, QImage::Format_ARGB32);
    for (int y = 0; y < screenshot.height(); ++y)
        for (int x = 0; x < screenshot.width(); ++x)
            screenshot.setPixel(x, y, qRgba(x, y, 255 - x, (x / 20 + y / 20) % 3 == 0 ? 0 : 255));
    const QString png = dir.filePath(QStringLiteral("screenshot.png"));
    ASSERT_TRUE(screenshot.save(png, "PNG"));
    openPicture(png);
    type(Field::TransparentRed, QStringLiteral("0"));
    type(Field::TransparentGreen, QStringLiteral("128"));
    forwardTo(Page::Reflection);
    type(Field::TransparentBlue, QStringLiteral("200"));
    const QString saved = dir.filePath(QStringLiteral("from the wizard.bmp"));
    dialogs.answerSave(saved);
    forwardTo(Page::Saved);
    ASSERT_TRUE(dialogs.errors().isEmpty()) << dialogs.errors().join('\n').toStdString();

    const QString rendered = dir.filePath(QStringLiteral("from the renderer.bmp"));
    ASSERT_EQ(render({"--transparent", "0,128,200", "-o", rendered, png}), QString());
    EXPECT_TRUE(fileBytes(saved) == fileBytes(rendered));
}

} // namespace
} // namespace quill::test
