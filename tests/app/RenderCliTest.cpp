#include "CoverBmpWriter.h"
#include "RenderJob.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quill;

namespace {

struct RenderRun {
    int exitCode = -1;
    QString out;
    QString err;
};

RenderRun runRender(const QStringList& args, const QString& workDir, bool withPlatform = true)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!withPlatform)
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUILLBOX_RENDER_EXE), args);
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray expectedBmp(const RenderRequest& request)
{
    return encodeCoverBmp(composeCover(request, openRequestedPicture(request)));
}

class RenderCli : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

} // namespace

TEST_F(RenderCli, DefaultsRenderTheSampleIntoCoverBmp)
{
    const RenderRun run = runRender({}, dir.path(), /*withPlatform=*/false);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray written = readFile(path("cover.bmp"));
    ASSERT_EQ(written.size(), 54 + 800 * 600 * 3);
    EXPECT_TRUE(written == expectedBmp(RenderRequest{}));
}

// Each option changes the cover exactly as the same field does in the wizard.
TEST_F(RenderCli, OptionsActLikeTheirFields)
{
    struct Case {
        QStringList args;
        std::function<void(RenderRequest&)> apply;
    };
    const Case cases[] = {
        {{"--width", "640", "--height", "$1E0"},
         [](RenderRequest& r) {
             r.fields.set(Field::txtWide, "640");
             r.fields.set(Field::txtHigh, "$1E0");
         }},
        {{"--caption", "Box 2"}, [](RenderRequest& r) { r.fields.set(Field::InnerText, "Box 2"); }},
        {{"--top", "10,300,-1", "--bottom", "0,0,255"},
         [](RenderRequest& r) {
             r.fields.set(Field::txtTopRed, "10");
             r.fields.set(Field::txtTopGreen, "300");
             r.fields.set(Field::txtTopBlue, "-1");
             r.fields.set(Field::txtBottomBlue, "255");
         }},
        {{"--transparent", "236,239,244"},
         [](RenderRequest& r) {
             r.fields.set(Field::txtTransRed, "236");
             r.fields.set(Field::txtTransGreen, "239");
             r.fields.set(Field::txtTransBlue, "244");
         }},
        {{"--mirror-length", "120", "--start-shading", "20"},
         [](RenderRequest& r) {
             r.fields.set(Field::txtMirrorLen, "120");
             r.fields.set(Field::txtStartShading, "20");
         }},
        {{"--shadow-length", "90", "--shadow-angle", "-30", "--shadow-color", "200,0,0"},
         [](RenderRequest& r) {
             r.fields.set(Field::txtShadowLen, "90");
             r.fields.set(Field::txtAngle, "-30");
             r.fields.set(Field::txtShadRed, "200");
             r.fields.set(Field::txtShadGreen, "0");
             r.fields.set(Field::txtShadBlue, "0");
         }},
        {{"--offset", "-300,250"},
         [](RenderRequest& r) {
             r.offsetX = -300;
             r.offsetY = 250;
         }},
        {{"--no-credit"}, [](RenderRequest& r) { r.credit = false; }},
    };
    const QByteArray defaults = expectedBmp(RenderRequest{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const RenderRun run = runRender(c.args + QStringList{"-o", "c.bmp"}, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        RenderRequest request;
        c.apply(request);
        const QByteArray written = readFile(path("c.bmp"));
        EXPECT_TRUE(written == expectedBmp(request));
        EXPECT_FALSE(written == defaults);
    }
}

TEST_F(RenderCli, FailuresPrintTheMessageAndExitOne)
{
    QFile png(path("pic.png"));
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    QImage(4, 4, QImage::Format_RGB32).save(&png, "PNG");
    png.close();

    struct Case {
        QStringList args;
        QString message;
    };
    const Case cases[] = {
        {{"--width", "12a"}, "'12a' is not a valid integer value."},
        {{"--width", "1,2"}, "'1,2' is not a valid integer value."},
        {{"--shadow-length", ""}, "'' is not a valid integer value."},
        {{"--top", "1,x,3"}, "'x' is not a valid integer value."},
        {{"--height", "-1"}, "Range check error."},
        {{path("pic.png")}, "Bitmap image is not valid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const RenderRun run = runRender(c.args, dir.path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.trimmed(), c.message);
        EXPECT_FALSE(QFile::exists(path("cover.bmp")));
    }

    const RenderRun missing = runRender({path("nope.jpg")}, dir.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(
        missing.err.startsWith(QStringLiteral("Cannot open file \"%1\". ").arg(path("nope.jpg"))))
        << missing.err.toStdString();

    const RenderRun folder = runRender({dir.path()}, dir.path());
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_TRUE(folder.err.startsWith(QStringLiteral("Cannot open file")))
        << folder.err.toStdString();
}

TEST_F(RenderCli, UsageErrorsExitTwoWithAHint)
{
    for (const QStringList& args :
         {QStringList{"--bogus"}, QStringList{"--format", "gif"}, QStringList{"--top", "1,2"}}) {
        const RenderRun run = runRender(args, dir.path());
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_EQ(run.err.count('\n'), 1);
        EXPECT_TRUE(run.err.contains("--help"));
    }
    const RenderRun help = runRender({"--help"}, dir.path());
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--shadow-color"));
    const RenderRun version = runRender({"--version"}, dir.path());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("quillbox-render "));
}

TEST_F(RenderCli, PngHoldsTheSamePixelsAsBmp)
{
    ASSERT_EQ(runRender({"-o", "c.bmp", "--caption", "Same"}, dir.path()).exitCode, 0);
    ASSERT_EQ(runRender({"-o", "c.png", "--caption", "Same"}, dir.path()).exitCode, 0);
    ASSERT_EQ(
        runRender({"-o", "c.dat", "--format", "png", "--caption", "Same"}, dir.path()).exitCode, 0);
    const QImage bmp(path("c.bmp"));
    const QImage png(path("c.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(readFile(path("c.png")).left(8), QByteArray("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(bmp.convertToFormat(QImage::Format_RGB888),
              png.convertToFormat(QImage::Format_RGB888));
    EXPECT_EQ(readFile(path("c.dat")), readFile(path("c.png")));
}

TEST(SamplePicture, IsAnApplicationWindowWithKeyedCorners)
{
    const Surface sample = loadSamplePicture();
    EXPECT_EQ(sample.width(), 480);
    EXPECT_EQ(sample.height(), 360);
    const uint8_t* top = sample.rowAddress(0);
    const uint8_t* bottom = sample.rowAddress(359);
    for (const uint8_t* p : {top, top + 3 * 479, bottom, bottom + 3 * 479}) {
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], 255);
    }
    const uint8_t* middle = sample.rowAddress(180) + 3 * 240;
    EXPECT_FALSE(middle[0] == 255 && middle[1] == 0 && middle[2] == 255);
}
