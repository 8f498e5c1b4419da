/*
 * Runs the cover renderer as a separate process and checks what a caller sees: the exit code, both
 * output streams, and the files left in a test folder. Expected covers come from expectedBmp(),
 * which composes and encodes the same request in this process, so a comparison covers the whole
 * file byte for byte. Exit code 1 stands for a picture, value or output that fails, and 2 for a
 * malformed command line. Tests on the RenderCli fixture work through render() with
 * folder-relative names, while the two plain tests, on offsets and on the sample picture, call the
 * composition code directly. Within a test the files persist from run to run, so the order of runs
 * can matter.
 */
#include "AreaScaling.h"
#include "BmpReader.h"
#include "CoverBmpWriter.h"
#include "Messages.h"
#include "ProcessState.h"
#include "RenderFixtures.h"
#include "RenderJob.h"
#include "RenderProcess.h"
#include "TiffFixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quill;
using namespace quill::test;

namespace {

// The cover a request gives, composed in this process. A picture path must
// be absolute here: this process works in another folder.
QByteArray expectedBmp(const RenderRequest& request)
{
    // The steps run inside out: the picture is opened, composed into a surface, then encoded. A
    // change in composition shifts both sides of a comparison alike, so these tests pin the
    // command line to the library and not to fixed pixels.
    return encodeCoverBmp(composeCover(request, openRequestedPicture(request)));
}

// Everything but the picture keeps its default, so a run compared with this request may pass no
// other option that changes the cover.
RenderRequest requestFor(const QString& picture)
{
    RenderRequest request;
    request.picturePath = picture;
    return request;
}

// A path that cannot be examined gives false, so a device that was deleted fails the check just as
// one replaced by a regular file does.
bool isCharDevice(const QString& path)
{
    struct stat st {};
    return stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

// Adds nothing to RenderInFolder but a suite name. GoogleTest builds a new fixture object for each
// test, so tests share no fixture state.
class RenderCli : public RenderInFolder {};

} // namespace

TEST_F(RenderCli, DefaultsRenderTheSampleIntoCoverBmp)
{
    RenderLaunch launch;
    // The variable is given no value here; the next test goes through named platforms.
    launch.environment[QStringLiteral("QT_QPA_PLATFORM")] = std::nullopt;
    const RenderRun run = render({}, launch);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QByteArray written = readFile(path("cover.bmp"));
    // A BMP starts with 54 bytes of headers. Rows are padded to a multiple of 4 bytes, but 800 * 3
    // = 2400 needs no padding, so the file is 54 + 1,440,000 = 1,440,054 bytes.
    ASSERT_EQ(written.size(), 54 + 800 * 600 * 3);
    EXPECT_TRUE(written == expectedBmp(RenderRequest{}));
}

TEST_F(RenderCli, NeedsNoWindowingSystemWhateverThePlatformSays)
{
    // No display is set: a windowing platform would abort, and a cover drawn
    // on another platform could differ. A caption starts Qt's fonts; a cover
    // without one starts no GUI application at all.
    RenderRequest captioned;
    captioned.fields.set(Field::Caption, QStringLiteral("Quillbox"));
    // Both covers are composed once, before the loop, so every platform is held to the same bytes.
    const std::pair<QStringList, QByteArray> covers[] = {
        {{"-o", "c.bmp"}, expectedBmp(RenderRequest{})},
        {{"--caption", "Quillbox", "-o", "c.bmp"}, expectedBmp(captioned)},
    };
    for (const char* platform : {"xcb", "wayland", "offscreen", "minimal", "no-such-platform"})
        for (const auto& [args, expected] : covers) {
            SCOPED_TRACE(testing::Message() << platform << " " << args.join(' ').toStdString());
            RenderLaunch launch;
            launch.environment[QStringLiteral("QT_QPA_PLATFORM")] = QString::fromLatin1(platform);
            const RenderRun run = render(args, launch);
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            // The two covers take turns in the same c.bmp, so a run that wrote nothing would leave
            // the other cover there and fail this comparison.
            EXPECT_TRUE(readFile(path("c.bmp")) == expected);
            // A cover that is right is not enough: a complaint about the unknown platform would
            // also fail the test.
            EXPECT_EQ(run.err, QString());
        }
}

// Each option changes the cover exactly as the same field does in the wizard.
TEST_F(RenderCli, OptionsActLikeTheirFields)
{
    // One change told twice: as command line arguments for the renderer, and as an edit to a
    // default request for the expected cover.
    struct Case {
        QStringList args;
        std::function<void(RenderRequest&)> apply;
    };
    // Numbers may be hexadecimal, after "$" or "x": $1E0 is 256 + 14 * 16 = 480, and x0FA is 15 *
    // 16 + 10 = 250. The height is given as the same text on both sides, but the offset is
    // expected as decimal 250, so that case also checks the conversion.
    const Case cases[] = {
        {{"--width", "640", "--height", "$1E0"},
         [](RenderRequest& r) {
             r.fields.set(Field::CoverWidth, "640");
             r.fields.set(Field::CoverHeight, "$1E0");
         }},
        {{"--caption", "Box 2"}, [](RenderRequest& r) { r.fields.set(Field::Caption, "Box 2"); }},
        {{"--top", "10,300,-1", "--bottom", "0,0,255"},
         [](RenderRequest& r) {
             // 300 and -1 lie outside a colour byte's range of 0 to 255. They are passed on as
             // text, so the option must treat them just as the field does.
             r.fields.set(Field::TopRed, "10");
             r.fields.set(Field::TopGreen, "300");
             r.fields.set(Field::TopBlue, "-1");
             // Only blue is set although the option names all three parts. The case holds as long
             // as leaving the bottom red and green at their defaults gives the same cover as 0.
             r.fields.set(Field::BottomBlue, "255");
         }},
        {{"--transparent", "236,239,244"},
         [](RenderRequest& r) {
             r.fields.set(Field::TransparentRed, "236");
             r.fields.set(Field::TransparentGreen, "239");
             r.fields.set(Field::TransparentBlue, "244");
         }},
        {{"--mirror-length", "120", "--start-shading", "20"},
         [](RenderRequest& r) {
             r.fields.set(Field::ReflectionLength, "120");
             r.fields.set(Field::StartShading, "20");
         }},
        {{"--shadow-length", "90", "--shadow-angle", "-30", "--shadow-color", "200,0,0"},
         [](RenderRequest& r) {
             r.fields.set(Field::ShadowLength, "90");
             r.fields.set(Field::ShadowAngle, "-30");
             r.fields.set(Field::ShadowRed, "200");
             r.fields.set(Field::ShadowGreen, "0");
             r.fields.set(Field::ShadowBlue, "0");
         }},
        {{"--offset", "-300,x0FA"},
         [](RenderRequest& r) {
             // The offsets are members of the request itself and not entries in its fields, but
             // they are text too.
             r.offsetX = "-300";
             r.offsetY = "250";
         }},
        {{"--no-credit"}, [](RenderRequest& r) { r.credit = false; }},
    };
    const QByteArray defaults = expectedBmp(RenderRequest{});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const RenderRun run = render(c.args + QStringList{"-o", "c.bmp"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        RenderRequest request;
        c.apply(request);
        const QByteArray written = readFile(path("c.bmp"));
        EXPECT_TRUE(written == expectedBmp(request));
        // Without this check, a setting ignored both by the option and by the request would pass
        // unnoticed.
        EXPECT_FALSE(written == defaults);
    }
}

// The offset moves the picture, its shadow and its reflection together.
// Sideways every row's background stays, so the covers match pixel for
// pixel; up and down the background changes under them, so what differs from
// the bare background must move with them.
TEST(RenderOffset, MovesThePictureWithItsShadowAndReflection)
{
    // The pattern gives neighbouring bytes different values, so a picture shifted by the wrong
    // amount shows up. The inner loop counts bytes, 64 * 3 = 192 to a row, and the sum wraps at
    // 256: byte 191 of row 47 is 1337 + 611 = 1948, stored as 156.
    Surface picture(64, 48);
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64 * 3; ++x)
            picture.rowAddress(y)[x] = uint8_t(x * 7 + y * 13);
    for (int32_t x = 0; x < 20; ++x) { // a keyed stretch on the bottom row
        uint8_t* p = picture.rowAddress(47) + 3 * x;
        p[0] = 255, p[1] = 0, p[2] = 255;
    }
    RenderRequest request;
    request.credit = false;
    request.fields.set(Field::ReflectionLength, QStringLiteral("120"));
    // Both offsets are overwritten on each call, so the covers do not depend on the order in which
    // they are made. The request is captured by reference, and the other settings stay as set
    // above.
    const auto coverAt = [&](int32_t dx, int32_t dy) {
        request.offsetX = QString::number(dx);
        request.offsetY = QString::number(dy);
        return composeCover(request, picture);
    };
    // An offset of 5000 puts the picture far outside the 800 by 600 cover, which leaves the
    // background alone for comparison.
    const Surface bare = coverAt(5000, 5000);
    const Surface still = coverAt(0, 0);
    // Compares one pixel, three bytes, at the same place in two covers.
    const auto differs = [](const Surface& a, const Surface& b, int32_t x, int32_t y) {
        return std::memcmp(a.rowAddress(y) + 3 * x, b.rowAddress(y) + 3 * x, 3) != 0;
    };
    struct Offset {
        int32_t dx, dy;
    };
    for (const Offset offset : {Offset{-37, 0}, Offset{150, 0}, Offset{-37, -53}, Offset{0, 200}}) {
        SCOPED_TRACE(testing::Message() << offset.dx << ',' << offset.dy);
        const Surface moved = coverAt(offset.dx, offset.dy);
        int32_t mismatches = 0;
        for (int32_t y = 0; y < 600; ++y)
            for (int32_t x = 0; x < 800; ++x) {
                // Pixel (x, y) of the unmoved cover must turn up at (mx, my). With offset -37,-53,
                // pixel (100, 100) is looked for at (63, 47), while pixel (10, 100) would land at
                // -27 and is skipped because it has left the cover.
                const int32_t mx = x + offset.dx, my = y + offset.dy;
                if (mx < 0 || mx >= 800 || my < 0 || my >= 600)
                    continue;
                // Both branches add 1 for a pixel that breaks the rule. In the second, the outer
                // != compares two yes-or-no answers: it counts a pixel that stands out from the
                // background in one cover but not at its moved place in the other.
                if (offset.dy == 0)
                    mismatches += std::memcmp(still.rowAddress(y) + 3 * x,
                                              moved.rowAddress(my) + 3 * mx, 3) != 0;
                else
                    mismatches += differs(still, bare, x, y) != differs(moved, bare, mx, my);
            }
        EXPECT_EQ(mismatches, 0);
        // Covers showing nothing but background would also give no mismatches; this makes sure
        // that something visible has moved.
        EXPECT_FALSE(encodeCoverBmp(moved) == encodeCoverBmp(still));
    }
}

TEST_F(RenderCli, FailuresPrintTheMessageAndExitOne)
{
    // Text that no reader takes for a picture.
    writeFile(path("notes.txt"), "Covers for the spring catalogue, one per screenshot.\n");
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));

    // Files are named in messages by their full path, as the wizard's
    // dialogs give it, though the command line named them relatively.
    struct Case {
        QStringList args;
        QString message;
    };
    // Values fail by the part at fault: "1,2" is one bad number for a width, but "1,2a" is split
    // for an offset and only "2a" is named. A bare "x" or "0x" has no digits after its prefix. For
    // "1, 2,3 " the complaint is about "3 ", with its trailing blank, and not about " 2". The PNG
    // cases reach that format in three ways: by option, by file extension, and by option on
    // standard output.
    const Case cases[] = {
        {{"--width", "12a"}, "'12a' is not a valid integer value."},
        {{"--width", "1,2"}, "'1,2' is not a valid integer value."},
        {{"--shadow-length", ""}, "'' is not a valid integer value."},
        {{"--top", "1,x,3"}, "'x' is not a valid integer value."},
        {{"--bottom", "a,0,0"}, "'a' is not a valid integer value."},
        {{"--shadow-color", "1,2,0x"}, "'0x' is not a valid integer value."},
        {{"--transparent", "1, 2,3 "}, "'3 ' is not a valid integer value."},
        {{"--offset", "1,2a"}, "'2a' is not a valid integer value."},
        {{"--offset", "x,0"}, "'x' is not a valid integer value."},
        {{"--offset=,5"}, "'' is not a valid integer value."},
        {{"--height", "-1"}, "Range check error."},
        {{"notes.txt"}, "Bitmap image is not valid."},
        {{"nope.jpg"},
         QStringLiteral("Cannot open file \"%1\". No such file or directory.")
             .arg(path("nope.jpg"))},
        {{"folder"},
         QStringLiteral("Cannot open file \"%1\". Not a regular file.").arg(path("folder"))},
        {{"-o", "missing/c.bmp"},
         QStringLiteral("Cannot create file \"%1\". No such file or directory.")
             .arg(path("missing/c.bmp"))},
        // A PNG holds at least one pixel; as a BMP such a cover is a file of
        // 0 bytes. (A height of 0 makes no cover at all.)
        {{"--width", "0", "--format", "png"}, "A PNG cannot hold a cover of 0 × 600 pixels."},
        {{"--width", "0", "--height", "7", "-o", "c.png"},
         "A PNG cannot hold a cover of 0 × 7 pixels."},
        {{"--width", "0", "-o", "-", "--format", "png"},
         "A PNG cannot hold a cover of 0 × 600 pixels."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const RenderRun run = render(c.args);
        EXPECT_EQ(run.exitCode, 1);
        // The match is exact, so any extra line or prefix on standard error fails too.
        EXPECT_EQ(run.err, c.message + QLatin1Char('\n'));
        EXPECT_TRUE(run.out.isEmpty());
        // A failed run may leave no output behind. The list is checked after every case, so
        // nothing in this loop may succeed in writing a cover.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"notes.txt"});
    }

    // This successful run has to follow the loop, since its c.bmp would upset the file list
    // checked there.
    const RenderRun empty = render({"--width", "0", "-o", "c.bmp"});
    EXPECT_EQ(empty.exitCode, 0) << empty.err.toStdString();
    // QFileInfo also reports a size of 0 for a file that does not exist, so this check is what
    // tells an empty cover from none.
    EXPECT_TRUE(QFile::exists(path("c.bmp")));
    EXPECT_EQ(QFileInfo(path("c.bmp")).size(), 0);
}

TEST_F(RenderCli, ACoverWithoutRowsFailsWithTheSizesOwnMessage)
{
    // The composition would stop on the background's floating-point error
    // ("Invalid floating point operation", or a division by zero when the
    // red channels differ); the renderer says what is wrong with the size,
    // whatever the width, the colours and the output.
    for (const QStringList& args :
         {QStringList{"--height", "0"}, QStringList{"--width", "0", "--height", "0"},
          QStringList{"--width", "-5", "--height", "0"},
          QStringList{"--height", "0", "--top", "5,0,0"},
          QStringList{"--height", "0", "--caption", "Quillbox"},
          QStringList{"--height", "0", "--background", "transparent", "-o", "c.png"},
          QStringList{"--height", "0", "-o", "-"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const RenderRun run = render(args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "A cover must be at least 1 pixel high.\n");
        EXPECT_TRUE(run.out.isEmpty());
        // The folder starts empty in this test, so the list must stay empty, also for the cases
        // that name an output file.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
    // A picture that cannot be opened is still told first, as in the wizard.
    const RenderRun missing = render({"--height", "0", "nope.jpg"});
    // The height is just as wrong here, so the message shows which of the two errors is reported
    // first.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, QStringLiteral("Cannot open file \"%1\". No such file or directory.\n")
                               .arg(path("nope.jpg")));
}

TEST_F(RenderCli, PicturesThatAreNoFilesEndAtOnceWithLittleMemory)
{
    // Opening a pipe for reading normally blocks until a writer comes, and none ever does here.
    // The renderer has to recognise the pipe without waiting on it.
    const QString fifo = path("pipe.jpg");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const RenderRun baseline = render({"--help"}); // what the program itself takes
    ASSERT_EQ(baseline.exitCode, 0);
    // The limit is relative, so it does not depend on how much the program and its libraries take
    // on a given machine: what --help needs at its peak, plus 64 MiB. Reading /dev/zero into
    // memory would soon exceed it.
    const qint64 budget = baseline.peakBytes + (qint64(64) << 20);

    struct Case {
        QStringList args;
        QString input;
        QString message;
    };
    const auto notRegular = [](const QString& path) {
        return QStringLiteral("Cannot open file \"%1\". Not a regular file.").arg(path);
    };
    // Only the last case reads standard input; the others get /dev/null there.
    const Case cases[] = {
        {{"pipe.jpg"}, "/dev/null", notRegular(fifo)},
        {{"/dev/zero"}, "/dev/null", notRegular("/dev/zero")},
        {{"folder"}, "/dev/null", notRegular(path("folder"))},
        // Endless zeros on standard input are no picture from their first bytes on.
        {{"-"}, "/dev/zero", "Bitmap image is not valid."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        RenderLaunch launch;
        launch.standardInput = c.input;
        launch.timeoutMs = 20000;
        const RenderRun run = render(c.args, launch);
        // Checked before the exit code, which says nothing about a run that had to be stopped at
        // the time limit.
        ASSERT_TRUE(run.finished) << "still running after 20 s";
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.message + QLatin1Char('\n'));
        EXPECT_LT(run.peakBytes, budget) << "peak memory " << (run.peakBytes >> 20) << " MiB";
        EXPECT_FALSE(QFile::exists(path("cover.bmp")));
    }
}

TEST_F(RenderCli, DashReadsThePictureFromStandardInput)
{
    writeFile(path("pic.bmp"), pictureBmp());
    const QByteArray expected = expectedBmp(requestFor(path("pic.bmp")));
    // A lone dash means standard input even after "--", unlike other names that start with a dash,
    // which become file names there.
    for (const QStringList& args : {QStringList{"-"}, QStringList{"--", "-"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        RenderLaunch launch;
        launch.standardInput = path("pic.bmp");
        const RenderRun run = render(QStringList{"-o", "c.bmp"} + args, launch);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(readFile(path("c.bmp")) == expected);
    }
}

TEST_F(RenderCli, DashWritesTheCoverToStandardOutputByteForByte)
{
    struct Case {
        QStringList settings;
        const char* file; // the same cover written to a file
    };
    const Case cases[] = {
        {{"--caption", "Out"}, "c.bmp"},
        {{"--caption", "Out", "--format", "png"}, "c.png"},
        {{"--width", "0"}, "c.bmp"}, // 0 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.join(' ').toStdString());
        // The run into a file comes first, because its result is what the output stream is
        // compared with.
        const RenderRun toFile = render(c.settings + QStringList{"-o", c.file});
        ASSERT_EQ(toFile.exitCode, 0) << toFile.err.toStdString();
        const RenderRun toOutput = render(c.settings + QStringList{"-o", "-"});
        ASSERT_EQ(toOutput.exitCode, 0) << toOutput.err.toStdString();
        // Any message mixed into the stream, or any change to line-end bytes, would break the
        // equality.
        EXPECT_TRUE(toOutput.out == readFile(path(c.file)));
        // The dash must not have been taken for a file name.
        EXPECT_FALSE(QFile::exists(path("-")));
    }
}

TEST_F(RenderCli, DoubleDashEndsTheOptions)
{
    writeFile(path("--width"), pictureBmp());
    writeFile(path("-pic.bmp"), pictureBmp());
    // Both files hold the same picture, so one expected cover serves both runs.
    const QByteArray expected = expectedBmp(requestFor(path("-pic.bmp")));
    for (const QStringList& args : {QStringList{"-o", "c.bmp", "--", "--width"},
                                    QStringList{"-o", "c.bmp", "--", "-pic.bmp"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const RenderRun run = render(args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(readFile(path("c.bmp")) == expected);
    }
}

TEST_F(RenderCli, AFailedWriteToStandardOutputExitsOneWithTheSystemsReason)
{
    // A full device, and a pipe whose reader has gone: the renderer opens
    // it once its reader came, who leaves at once.
    const QString pipe = path("out.pipe");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // The order matters. The renderer sleeps in open() until the pipe has a reader, and only then
    // may this one come and go: the renderer wakes up, and its write finds no reader left. Coming
    // earlier would leave it waiting for a reader that has already gone. O_NONBLOCK keeps this
    // side from waiting for a writer in turn.
    const auto leaveAtOnce = [&](pid_t renderer) {
        EXPECT_TRUE(waitUntilSleepingInOpen(renderer));
        ::close(::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK));
    };
    struct Output {
        QString file;
        std::function<void(pid_t)> reader;
        QString reason;
    };
    // /dev/full needs no helper, as every write to it fails for lack of space, so its reader is
    // left empty.
    const Output outputs[] = {
        {QStringLiteral("/dev/full"), {}, QStringLiteral("No space left on device")},
        {pipe, leaveAtOnce, QStringLiteral("Broken pipe")},
    };
    for (const Output& output : outputs) {
        // Help and version texts are held to the same rule as a cover: output that could not be
        // written is a failure and not a success.
        for (const QStringList& args :
             {QStringList{"--help"}, QStringList{"--version"}, QStringList{"-o", "-"}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            SCOPED_TRACE(output.file.toStdString());
            RenderLaunch launch;
            launch.standardOutput = output.file;
            launch.whileRunning = output.reader;
            const RenderRun run = render(args, launch);
            // Writing to a pipe without readers raises SIGPIPE, which by default ends the process.
            // A normal exit with code 1 and a message requires that the signal does not do so.
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_EQ(run.err, "Stream write error. Could not write standard output: " +
                                   output.reason + ".\n");
        }
    }
}

TEST_F(RenderCli, ADeviceTakesTheCoverAndStaysADevice)
{
    const QString null = deviceNode(dir.path(), "null", 3);
    // A device's name has no extension: the format is named.
    const RenderRun toNull = render({"-o", null, "--format", "bmp"});
    EXPECT_EQ(toNull.exitCode, 0) << toNull.err.toStdString();
    // Writing a temporary file and renaming it over the target would succeed too, but would turn
    // the device into a regular file.
    EXPECT_TRUE(isCharDevice(null));

    const QString full = deviceNode(dir.path(), "full", 7);
    const RenderRun toFull = render({"-o", full, "--format", "png"});
    EXPECT_EQ(toFull.exitCode, 1);
    EXPECT_EQ(toFull.err,
              QStringLiteral("Stream write error. Could not write \"%1\": No space left on "
                             "device.\n")
                  .arg(full));
    // Clearing away a half-written output after a failure must not remove the device either.
    EXPECT_TRUE(isCharDevice(full));
}

TEST_F(RenderCli, UsageErrorsExitTwoWithAHint)
{
    // These are errors in the shape of the command line, found without judging a value: "1,2" has
    // too few parts for a colour and gives 2, whereas "1,x,3" has three parts and gives 1 in the
    // failure test above.
    for (const QStringList& args : {QStringList{"--bogus"}, QStringList{"--format", "gif"},
                                    QStringList{"--top", "1,2"}, QStringList{"--offset", "1,2,3"},
                                    QStringList{"--width"}, QStringList{"--", "a.jpg", "b.jpg"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const RenderRun run = render(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err.count('\n'), 1);
        EXPECT_TRUE(run.err.contains("--help"));
    }
    // Help that is asked for is no error: it goes to standard output and exits with 0.
    const RenderRun help = render({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("--shadow-color"));
    const RenderRun version = render({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith("quillbox-render "));
}

TEST_F(RenderCli, PngHoldsTheSamePixelsAsBmp)
{
    // The first two runs choose the format by extension. The .dat names say nothing about it, so
    // --format decides, in either letter case.
    ASSERT_EQ(render({"-o", "c.bmp", "--caption", "Same"}).exitCode, 0);
    ASSERT_EQ(render({"-o", "c.png", "--caption", "Same"}).exitCode, 0);
    ASSERT_EQ(render({"-o", "c.dat", "--format", "png", "--caption", "Same"}).exitCode, 0);
    ASSERT_EQ(render({"-o", "c.DAT", "--format", "PNG", "--caption", "Same"}).exitCode, 0);
    const QImage bmp(path("c.bmp"));
    const QImage png(path("c.png"));
    ASSERT_FALSE(png.isNull());
    // The eight bytes that begin every PNG file show that c.png is not a BMP under another name.
    EXPECT_EQ(readFile(path("c.png")).left(8), QByteArray("\x89PNG\r\n\x1a\n"));
    // The two files may load in different pixel formats, so both are converted to one before their
    // pixels are compared.
    EXPECT_EQ(bmp.convertToFormat(QImage::Format_RGB888),
              png.convertToFormat(QImage::Format_RGB888));
    EXPECT_EQ(readFile(path("c.dat")), readFile(path("c.png")));
    EXPECT_EQ(readFile(path("c.DAT")), readFile(path("c.png")));
}

// A screenshot larger than the box is scaled down before composition, so its
// cover is the cover of the scaled picture; one that fits is left alone, in
// a manifest as on the command line.
TEST_F(RenderCli, FitPictureScalesDownOnlyPicturesLargerThanItsBox)
{
    // Magenta pixels are scattered through the picture as the transparent colour: (0, 0) and (21,
    // 0) have it, (3, 0) does not. Scaling therefore meets that colour beside ordinary ones
    // throughout.
    QImage screenshot(960, 540, QImage::Format_RGB32);
    for (int y = 0; y < screenshot.height(); ++y)
        for (int x = 0; x < screenshot.width(); ++x)
            screenshot.setPixel(
                x, y, (x / 3 + y / 2) % 7 == 0 ? qRgb(255, 0, 255) : qRgb(x % 256, y % 256, 90));
    const QByteArray large = encodeCoverBmp(Surface::fromImage(screenshot));
    writeFile(path("large.bmp"), large);
    // The tighter side decides: 400 / 960 is less than 300 / 540, so the width becomes 400 and the
    // height 540 * 400 / 960 = 225. The picture is decoded from its BMP first, so that scaling
    // starts from the same bytes as the renderer's.
    const Surface scaled = scaledDownToFit(decodeBmp(large), {400, 300}, makeColorRef(255, 0, 255));
    ASSERT_EQ(scaled.width(), 400);
    ASSERT_EQ(scaled.height(), 225);
    writeFile(path("scaled.bmp"), encodeCoverBmp(scaled));

    const QStringList caption = {"--caption", "Fitted"};
    ASSERT_EQ(
        render(caption + QStringList{"--fit-picture", "400x300", "-o", "fit.bmp", "large.bmp"})
            .exitCode,
        0);
    // The reference is rendered from the picture scaled beforehand, without --fit-picture, so the
    // two covers agree only if the option scales in the same way.
    ASSERT_EQ(render(caption + QStringList{"-o", "expected.bmp", "scaled.bmp"}).exitCode, 0);
    EXPECT_TRUE(readFile(path("fit.bmp")) == readFile(path("expected.bmp")));

    writeFile(path("m.json"), R"([{"picture": "large.bmp", "output": "from-manifest.bmp",
                                   "caption": "Fitted", "fit-picture": "400x300"}])");
    ASSERT_EQ(render({"--manifest", "m.json"}).exitCode, 0);
    EXPECT_TRUE(readFile(path("from-manifest.bmp")) == readFile(path("expected.bmp")));

    // Already within the box, exactly or with room: the same cover as without.
    for (const char* box : {"960x540", "2000x2000"}) {
        // 960x540 is the limit itself, where nothing may be scaled yet; 2000x2000 would show a
        // picture being enlarged.
        SCOPED_TRACE(box);
        ASSERT_EQ(render({"--fit-picture", box, "-o", "same.bmp", "large.bmp"}).exitCode, 0);
        ASSERT_EQ(render({"-o", "plain.bmp", "large.bmp"}).exitCode, 0);
        EXPECT_TRUE(readFile(path("same.bmp")) == readFile(path("plain.bmp")));
    }
}

TEST(SamplePicture, IsAnApplicationWindowWithKeyedCorners)
{
    const Surface sample = loadSamplePicture();
    EXPECT_EQ(sample.width(), 480);
    EXPECT_EQ(sample.height(), 360);
    const uint8_t* top = sample.rowAddress(0);
    const uint8_t* bottom = sample.rowAddress(359);
    // The four corners: a row has 480 pixels of 3 bytes, so the last one starts at byte 3 * 479 =
    // 1437.
    for (const uint8_t* p : {top, top + 3 * 479, bottom, bottom + 3 * 479}) {
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], 255);
    }
    // A picture filled with the key colour would pass the corner checks, so a pixel in the middle
    // must differ from it.
    const uint8_t* middle = sample.rowAddress(180) + 3 * 240;
    EXPECT_FALSE(middle[0] == 255 && middle[1] == 0 && middle[2] == 255);
}

TEST_F(RenderCli, ABrokenPngLeavesOnlyItsFailureLineOnStandardError)
{
    // Broken checksums of the header and of the image data, also in an
    // icon: the image libraries say nothing of their own, alone or with
    // several jobs.
    QByteArray badHeader = pngBytes();
    // The header's checksum starts at byte 29: 8 bytes of signature, 4 of length, 4 of chunk type
    // and 13 of header data come before it. XOR with a value other than 0 is certain to change the
    // byte.
    badHeader[29] = char(badHeader[29] ^ 0x5A);
    QByteArray badData = pngBytes();
    const qsizetype idat = badData.indexOf("IDAT");
    // A chunk is its length (4 bytes, big-endian), its type, its data, then its checksum. From the
    // type's position, the checksum lies 4 + length bytes on: with the type at 37 and 100 bytes of
    // data, at 141.
    const qsizetype idatEnd = idat + 4 + qFromBigEndian<quint32>(badData.constData() + idat - 4);
    badData[idatEnd] = char(badData[idatEnd] ^ 0x5A);
    writeFile(path("header.png"), badHeader);
    writeFile(path("data.png"), badData);
    writeFile(path("again.png"), badHeader);
    // An icon whose image is that PNG, as Windows Vista's icons hold them.
    QByteArray icon("\0\0\1\0\1\0\0\0\0\0\1\0\x20\0", 14);
    // The 14 bytes above are followed by two little-endian numbers, the size of the PNG and its
    // position in the file. That position is 14 + 4 + 4 = 22, directly after these numbers, where
    // the PNG is appended.
    for (const quint32 value : {quint32(badHeader.size()), quint32(22)}) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        icon.append(bytes, 4);
    }
    writeFile(path("icon.ico"), icon + badHeader);

    for (const QString name : {"header.png", "data.png", "icon.ico"}) {
        SCOPED_TRACE(name.toStdString());
        const RenderRun run = render({name, "-o", "c.bmp"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "Bitmap image is not valid.\n");
    }
    // The pattern {name} gives each picture an output of its own, and two jobs let failures happen
    // side by side.
    const RenderRun batch =
        render({"--jobs", "2", "-o", "{name}.cover.bmp", "header.png", "data.png", "again.png"});
    EXPECT_EQ(batch.exitCode, 1);
    // Jobs may finish in any order, so the lines are sorted before comparison. The final newline
    // yields an empty last piece, which sorts to the front; the summary follows, as digits sort
    // before letters.
    QStringList lines = batch.err.split('\n');
    lines.sort();
    EXPECT_EQ(lines, QStringList({"", "0 covers written, 3 failed",
                                  "cover 1 (header.png): Bitmap image is not valid.",
                                  "cover 2 (data.png): Bitmap image is not valid.",
                                  "cover 3 (again.png): Bitmap image is not valid."}));
}

TEST_F(RenderCli, LibtiffSaysNothingOnStandardError)
{
    // A tag of no known kind makes libtiff warn; a strip that ends before its
    // count makes it fail. Neither reaches standard error but as the
    // picture's one failure line.
    writeFile(path("unknown-tag.tif"), makeTiff({.extraTags = {{65000, 7}}}));
    writeFile(path("cut-strip.tif"), makeTiff({.rowsPerStrip = 10, .lastStripOverstated = 5000}));
    const RenderRun warned = render({"unknown-tag.tif", "-o", "a.bmp"});
    // A warning alone must not cost the picture its cover, so this run has to succeed as well as
    // stay silent.
    EXPECT_EQ(warned.exitCode, 0);
    EXPECT_EQ(warned.err, QString());
    const RenderRun failed = render({"cut-strip.tif", "-o", "b.bmp"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.err, "Bitmap image is not valid.\n");
}
