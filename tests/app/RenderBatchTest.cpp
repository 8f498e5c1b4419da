// Runs of several covers: a folder of pictures, a manifest, failures among
// them, outputs that would collide, the progress line and the jobs.

#include "OutputPattern.h"
#include "RenderFixtures.h"
#include "RenderProcess.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace quill;
using namespace quill::test;

namespace {

// A screenshot with transparent corners, as screenshot tools write them.
QImage screenshot(int seed)
{
    // The seed moves red by 40 and blue by 1, so pictures of different seeds differ: the pixel at
    // (10, 0) has red 60 and blue 91 for seed 1, red 100 and blue 92 for seed 2.
    QImage image(120, 90, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba((x * 2 + seed * 40) % 256, y * 2, 90 + seed, 255));
    // Each corner is a triangle whose rows hold 6, 5, 4, 3, 2 and 1 pixels, 21 in all, mirrored
    // through 119 (width - 1) and 89 (height - 1). The outermost row is fully transparent and the
    // others have alpha 60, so both kinds of transparency occur.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6 - y; ++x)
            for (const QPoint p :
                 {QPoint(x, y), QPoint(119 - x, y), QPoint(x, 89 - y), QPoint(119 - x, 89 - y)})
                image.setPixel(p, qRgba(0, 0, 0, y == 0 ? 0 : 60));
    return image;
}

// The same picture as a bitmap: transparent pixels in the transparent colour.
QImage keyedOut(const QImage& image, QRgb key)
{
    // Alpha is read from the source picture, since the RGB32 copy counts every pixel as opaque.
    // With the limit at 128, both alphas that screenshot() puts in its corners, 0 and 60, turn
    // into the key colour.
    QImage keyed = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) < 128)
                keyed.setPixel(x, y, key);
    return keyed;
}

// Fixture for runs of several covers in a temporary folder. Its main yardstick is singleRender():
// a cover from a batch must equal, byte for byte, the one that the same settings give when
// rendered alone.
class RenderBatch : public RenderInFolder {
protected:
    // mkpath makes the parents too and succeeds when the folder is already there, so "job/shots"
    // needs one call. A failed ASSERT leaves only this helper; the test itself goes on.
    void makeFolder(const QString& name) const { ASSERT_TRUE(QDir(dir.path()).mkpath(name)); }

    // The cover a single render with these arguments writes.
    QByteArray singleRender(const QStringList& args) const
    {
        // The output name ends in .bmp, so the result is compared with bitmaps unless the
        // arguments name another format. A failed run is reported with EXPECT, because gtest's
        // ASSERT cannot be used in a function that returns a value.
        const RenderRun run = render(args + QStringList{"-o", "single.bmp"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QByteArray cover = readFile(path("single.bmp"));
        // Removed at once, so that a later render that fails cannot hand back these bytes as its
        // own, and the file does not turn up among the outputs a test lists.
        QFile::remove(path("single.bmp"));
        return cover;
    }

    // Files in the test's folder and below, but for the pictures made before.
    QStringList filesBesides(const QStringList& pictures) const
    {
        // The names come without a path, so callers pass them the same way ("m.json"). An empty
        // result means that the run left no new file directly in the test's folder; outputs in
        // subfolders are checked by the tests themselves.
        QStringList files;
        QDir root(dir.path());
        for (const QString& file :
             root.entryList(QStringList{"*"}, QDir::Files | QDir::NoDotAndDotDot)) {
            if (!pictures.contains(file))
                files << file;
        }
        return files;
    }

    // One picture for each of three formats, so a single batch goes through different readers. The
    // JPEG is made from an RGB32 copy because the format holds no alpha, while the PNG keeps its
    // transparent corners.
    void writePictures() const
    {
        makeFolder("shots");
        writeFile(path("shots/editor.jpg"),
                  encoded(screenshot(1).convertToFormat(QImage::Format_RGB32), "JPEG"));
        writeFile(path("shots/viewer.bmp"), pictureBmp(2));
        writeFile(path("shots/browser.png"), encoded(screenshot(3), "PNG"));
    }
};

// The order is deliberately usable as a check: {index} follows the order of the arguments, and
// this one is not alphabetical. Were the pictures sorted by name, browser.png would get index 1
// instead of 3.
const QStringList ShotNames = {"editor.jpg", "viewer.bmp", "browser.png"};

QStringList shotPaths()
{
    QStringList paths;
    for (const QString& name : ShotNames)
        paths << QStringLiteral("shots/") + name;
    return paths;
}

} // namespace

// Checks the pattern functions directly, without starting the renderer: the expansion of the
// placeholders, the test for whether a pattern holds one, and the name that a picture gives to
// {name}.
TEST(OutputPattern, NameAndIndexStandForEachPicture)
{
    EXPECT_EQ(expandOutputPattern("out/{name}-{index}.png", "shot", 12), "out/shot-12.png");
    // Every occurrence is replaced, so index 3 gives "33".
    EXPECT_EQ(expandOutputPattern("{index}{index}.bmp", "a", 3), "33.bmp");
    // A name holding a placeholder is taken as it is.
    EXPECT_EQ(expandOutputPattern("{name}.bmp", "{index}", 3), "{index}.bmp");
    // Placeholders count only when spelled exactly: a missing letter, a space inside the braces or
    // a capital letter leaves the text as it stands.
    EXPECT_EQ(expandOutputPattern("{nam}{ index}.bmp", "a", 3), "{nam}{ index}.bmp");
    EXPECT_TRUE(holdsCoverPlaceholder("c-{index}.bmp"));
    EXPECT_FALSE(holdsCoverPlaceholder("c-{Name}.bmp"));

    // Only the last extension is cut, so "a.tar.gz" keeps ".tar", and a leading dot starts no
    // extension. Standard input and the built-in sample have no file name and get fixed words
    // instead, so {name} still expands to something for them.
    EXPECT_EQ(pictureNameOf(QString("shots/editor.jpg")), "editor");
    EXPECT_EQ(pictureNameOf(QString("/tmp/a.tar.gz")), "a.tar");
    EXPECT_EQ(pictureNameOf(QString("README")), "README");
    EXPECT_EQ(pictureNameOf(QString(".hidden")), ".hidden");
    EXPECT_EQ(pictureNameOf(QString("-")), "stdin");
    EXPECT_EQ(pictureNameOf(std::nullopt), "sample");
}

TEST_F(RenderBatch, AFolderOfPicturesGivesEachTheCoverOfASingleRender)
{
    writePictures();
    makeFolder("out");
    // The same settings go to the batch and to each single render below, so the way of running is
    // the only difference between the covers compared.
    const QStringList settings = {"--caption", "Catalogue 2026", "--top", "16,38,84"};
    const RenderRun run =
        render(settings + QStringList{"-o", "out/{index}-{name}.bmp"} + shotPaths());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The whole error stream is compared: a batch without failures that is not on a terminal
    // writes the summary and nothing else there.
    EXPECT_EQ(run.err, "3 covers written, 0 failed\n");
    EXPECT_EQ(QDir(path("out")).entryList(QDir::Files),
              (QStringList{"1-editor.bmp", "2-viewer.bmp", "3-browser.bmp"}));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(ShotNames[i].toStdString());
        const QString written =
            path(QStringLiteral("out/%1-%2.bmp").arg(i + 1).arg(pictureNameOf(ShotNames[i])));
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole bitmaps; the trace
        // above names the picture instead.
        EXPECT_TRUE(readFile(written) == singleRender(settings + QStringList{shotPaths()[i]}));
    }
}

TEST_F(RenderBatch, TransparentPixelsOfAPngShowTheCoverAsTheTransparentColorWould)
{
    // The same screenshot as a PNG with transparent corners and as a bitmap
    // whose corners hold the transparent colour give one cover.
    struct Case {
        QStringList settings;
        QRgb key;
    };
    // The first case passes no --transparent, so it also pins the default transparent colour to
    // 255,0,255. The second sets another colour and adds a caption.
    const Case cases[] = {
        {{}, qRgb(255, 0, 255)},
        {{"--transparent", "0,128,255", "--caption", "Прозрачность"}, qRgb(0, 128, 255)},
    };
    writeFile(path("shot.png"), encoded(screenshot(4), "PNG"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.join(' ').toStdString());
        writeFile(path("keyed.bmp"), encoded(keyedOut(screenshot(4), c.key), "BMP"));
        const QByteArray fromPng = singleRender(c.settings + QStringList{"shot.png"});
        // Without this check two empty results would count as equal covers.
        EXPECT_FALSE(fromPng.isEmpty());
        EXPECT_TRUE(fromPng == singleRender(c.settings + QStringList{"keyed.bmp"}));
    }
}

// Renders the same eight pictures, three shots and five extras, with one job and with two, and
// expects the same files with the same bytes. It also covers both spellings of the option, "--jobs
// 1" and "--jobs=2".
TEST_F(RenderBatch, JobsDoNotChangeTheCovers)
{
    writePictures();
    QStringList pictures = shotPaths();
    for (int i = 0; i < 5; ++i) {
        const QString name = QStringLiteral("shots/extra%1.bmp").arg(i);
        writeFile(path(name), pictureBmp(10 + i));
        pictures << name;
    }
    const QStringList settings = {"--caption", "Версия 3", "--shadow-length", "90"};
    makeFolder("one");
    makeFolder("two");
    const RenderRun one =
        render(settings + QStringList{"--jobs", "1", "-o", "one/{name}.png"} + pictures);
    const RenderRun two =
        render(settings + QStringList{"--jobs=2", "-o", "two/{name}.png"} + pictures);
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    ASSERT_EQ(two.exitCode, 0) << two.err.toStdString();
    // entryList sorts by name, so the comparison of the two folders does not depend on which cover
    // was finished first.
    const QStringList written = QDir(path("one")).entryList(QDir::Files);
    // A count below eight would mean that two covers took one name or that one was not written;
    // the loop below would not notice it, as it visits only the files that exist.
    ASSERT_EQ(written.size(), pictures.size());
    EXPECT_EQ(QDir(path("two")).entryList(QDir::Files), written);
    for (const QString& file : written) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(readFile(path("one/" + file)) == readFile(path("two/" + file)));
    }
}

TEST_F(RenderBatch, ManifestSetsEachCoverOnTopOfTheCommandLine)
{
    // Captions with commas, quotes and Cyrillic; paths relative to the
    // manifest's folder, which is not the current one; numbers and flags.
    makeFolder("job/shots");
    writeFile(path("job/shots/a.bmp"), pictureBmp(5));
    writeFile(path("job/shots/b.png"), encoded(screenshot(6), "PNG"));
    // The three entries differ in what they override. The first sets a width and a top colour, the
    // second takes back a flag, and the third names no picture and so gets the sample. The
    // backslashes are JSON escapes, since the literal is raw.
    const QByteArray manifest = R"([
  {"picture": "shots/a.bmp", "output": "covers/{name}.bmp",
   "caption": "Моя программа, версия \"2\"", "width": 640, "top": "16,38,84"},
  {"picture": "shots/b.png", "output": "covers/{index}.png", "no-credit": false,
   "caption": "Запятые, \"кавычки\" и ёлки", "shadow-angle": -45, "offset": "0,-40"},
  {"output": "covers/sample", "format": "png", "caption": "Sample, \"as is\""}
])";
    makeFolder("job/covers");
    writeFile(path("job/manifest.json"), manifest);
    const RenderRun run = render({"--no-credit", "--bottom", "96,150,204", "--caption", "Default",
                                  "--manifest", "job/manifest.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "3 covers written, 0 failed\n");

    // What the command line gave and the entries keep. The "Default" caption is left out because
    // each entry brings its own, and the second entry also drops --no-credit.
    const QStringList defaults = {"--no-credit", "--bottom", "96,150,204"};
    EXPECT_TRUE(
        readFile(path("job/covers/a.bmp")) ==
        singleRender(defaults +
                     QStringList{"--caption", QString::fromUtf8("Моя программа, версия \"2\""),
                                 "--width", "640", "--top", "16,38,84", "job/shots/a.bmp"}));
    // "no-credit": false brings the credit line back.
    const QStringList second = {"--bottom",       "96,150,204",
                                "--caption",      QString::fromUtf8("Запятые, \"кавычки\" и ёлки"),
                                "--shadow-angle", "-45",
                                "--offset",       "0,-40",
                                "--format",       "png",
                                "job/shots/b.png"};
    // Rendered to a .png here rather than through singleRender(), which writes to a .bmp name. The
    // counterpart is covers/2.png because {index} stands for the entry's place in the manifest,
    // counted from 1.
    const RenderRun png = render(second + QStringList{"-o", "single.png"});
    ASSERT_EQ(png.exitCode, 0) << png.err.toStdString();
    EXPECT_TRUE(readFile(path("job/covers/2.png")) == readFile(path("single.png")));
    // "format" names the format of an output without an extension.
    const RenderRun sample = render(
        defaults + QStringList{"--caption", "Sample, \"as is\"", "--format", "png", "-o", "s.png"});
    ASSERT_EQ(sample.exitCode, 0) << sample.err.toStdString();
    EXPECT_TRUE(readFile(path("job/covers/sample")) == readFile(path("s.png")));
}

TEST_F(RenderBatch, TheManifestsFolderIsNoPartOfItsOutputPatterns)
{
    // Fields are read in the entry's own text, never in the folder its
    // relative names are taken from.
    for (const QString folder : {"{drafts}", "{name}", "{index:3}"}) {
        // If the folder were expanded with the pattern, "{name}" would turn into "sample" and the
        // cover would go to another folder. The entry has no picture, so its own pattern gives
        // c-sample-1.bmp, which must lie beside m.json.
        SCOPED_TRACE(folder.toStdString());
        makeFolder(folder);
        writeFile(path(folder + "/m.json"), R"([{"output": "c-{name}-{index}.bmp"}])");
        const RenderRun run = render({"--manifest", folder + "/m.json"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(QDir(path(folder)).entryList(QDir::Files),
                  (QStringList{"c-sample-1.bmp", "m.json"}));
    }
}

// Each case holds one mistake and expects exit code 2, a one-line message that names the place,
// and no cover written.
TEST_F(RenderBatch, ManifestMistakesAreUsageErrorsBeforeAnythingIsRendered)
{
    struct Case {
        QByteArray manifest;
        QString problem;
    };
    // Most cases put this valid entry before the broken one. If the renderer worked entry by
    // entry, first.bmp would already exist when the mistake was found, and the check of the folder
    // would catch it.
    const QByteArray good = R"({"output": "first.bmp"})";
    // Columns count characters, not bytes. In the "Ёлка" case the stray "x" opens in column 22 and
    // the error is placed at 23; counted in UTF-8 bytes it would be 27, as each of the four
    // letters takes two. The trailing comma case points just past the closing brace in column 20.
    const Case cases[] = {
        {"[" + good + R"(, {"output": "x.bmp", "captoin": "Hi"}])",
         R"(m.json: entry 2: unknown key "captoin")"},
        {"[" + good + R"(, {"jobs": 2}])", R"(m.json: entry 2: unknown key "jobs")"},
        {"[" + good + R"(, {"width": true}])",
         R"(m.json: entry 2, key "width": takes a string or a number, not a boolean)"},
        {"[" + good + R"(, {"caption": ["a"]}])",
         R"(m.json: entry 2, key "caption": takes a string or a number, not an array)"},
        {"[" + good + R"(, {"no-credit": "yes"}])",
         R"(m.json: entry 2, key "no-credit": takes true or false, not a string)"},
        {"[" + good + R"(, {"picture": 7}])",
         R"(m.json: entry 2, key "picture": a path is a string, not a number)"},
        {"[" + good + R"(, {"top": "1,2"}])",
         R"(m.json: entry 2, key "top": option --top takes R,G,B)"},
        {"[" + good + R"(, {"format": "gif"}])",
         R"(m.json: entry 2, key "format": --format takes bmp, png, jpeg or webp)"},
        {"[" + good + R"(, "cover.bmp"])", "m.json: entry 2 is a string, not an object"},
        {good, "m.json: not a JSON array of objects, one per cover"},
        {"[\n  " + good + ",\n  {\"caption\": \"Hi\",}\n]",
         "m.json: line 3, column 21: object is missing after a comma"},
        {"[\n  {\"caption\": \"Ёлка\" \"x\"}\n]", "m.json: line 2, column 23: unterminated object"},
        {"", "m.json: line 1, column 1:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifest.toStdString());
        writeFile(path("m.json"), c.manifest);
        const RenderRun run = render({"--manifest", "m.json"});
        EXPECT_EQ(run.exitCode, 2);
        // Only the start is compared, so a case may leave out the end of the message, as the one
        // with the empty manifest does. The count of newlines then makes sure that no second
        // message follows.
        EXPECT_TRUE(run.err.startsWith("quillbox-render: " + c.problem)) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1);
        EXPECT_EQ(filesBesides({"m.json"}), QStringList());
    }

    // A manifest that cannot be opened is a failure of the run and not of its usage: exit code 1,
    // and the message stands without the program's name.
    const RenderRun missing = render({"--manifest", "none.json"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, QStringLiteral("Cannot open file \"%1\". No such file or directory.\n")
                               .arg(path("none.json")));
}

// Two failures of different kinds, contents that are no picture and a file that is not there, sit
// between two good pictures. The good covers must still be written, and the exit code is 1 because
// something failed.
TEST_F(RenderBatch, ABadPictureAmongGoodOnesFailsAloneAndTheRunSaysSo)
{
    writeFile(path("good.bmp"), pictureBmp(7));
    writeFile(path("notes.jpg"), "Covers for the spring catalogue, one per screenshot.\n");
    writeFile(path("also-good.bmp"), pictureBmp(8));
    // With a single job the covers are taken in turn, so the two messages can be compared as one
    // fixed text.
    const RenderRun run = render({"--jobs", "1", "-o", "{name}.cover.bmp", "good.bmp", "notes.jpg",
                                  "missing.jpg", "also-good.bmp"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("cover 2 (notes.jpg): Bitmap image is not valid.\n"
                                      "cover 3 (missing.jpg): Cannot open file \"%1\". No such "
                                      "file or directory.\n"
                                      "2 covers written, 2 failed\n")
                           .arg(path("missing.jpg")));
    EXPECT_TRUE(readFile(path("good.cover.bmp")) == singleRender({"good.bmp"}));
    EXPECT_TRUE(readFile(path("also-good.cover.bmp")) == singleRender({"also-good.bmp"}));
    EXPECT_FALSE(QFile::exists(path("notes.cover.bmp")));

    // A setting that does not convert fails the run before any cover is rendered.
    writeFile(path("m.json"), R"([{"output": "a.bmp", "width": "12a"}, {"output": "b.bmp"}])");
    // The value "12a" has a type that the manifest accepts, so it is found by the later check of
    // the settings. That message names the cover and its picture, "cover 1 (sample)", where
    // mistakes of form name the entry. The second cover is valid and must not be written either.
    const RenderRun manifest = render({"--manifest", "m.json"});
    EXPECT_EQ(manifest.exitCode, 2);
    EXPECT_TRUE(manifest.err.startsWith(
        R"(quillbox-render: m.json: cover 1 (sample), key "width": '12a' is not a valid integer value.)"))
        << manifest.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("b.bmp")));
}

TEST_F(RenderBatch, CoversThatWouldShareAnOutputAreUsageErrors)
{
    makeFolder("a");
    makeFolder("b");
    makeFolder("real");
    // Gives one folder two paths, so that real/c.bmp and link/c.bmp are the same file under
    // different spellings.
    ASSERT_TRUE(QFile::link(path("real"), path("link")));
    const QStringList pictures = {"a/x.bmp", "b/x.bmp", "2.bmp", "y.bmp"};
    for (const QString& picture : pictures)
        writeFile(path(picture), pictureBmp());
    struct Case {
        QStringList args;
        QByteArray manifest; // written to m.json when not empty
        QString problem;
    };
    // Outputs are compared by the file they lead to: "./a/../same.bmp" and a path through a link
    // both count as collisions. Standard output and standard input can each serve one cover only.
    // With "{index}.bmp", cover 2 would go to 2.bmp, which is the picture of cover 1.
    const Case cases[] = {
        {{"-o", "{name}.bmp", "a/x.bmp", "b/x.bmp"},
         {},
         "covers 1 and 2 would both be written to " + path("x.bmp")},
        {{"-o", "out.bmp", "a/x.bmp", "y.bmp"},
         {},
         "with several pictures the output must hold {name} or {index}"},
        {{"a/x.bmp", "y.bmp"}, {}, "with several pictures the output must hold {name} or {index}"},
        {{"--manifest", "m.json"},
         R"([{"output": "same.bmp"}, {"output": "./a/../same.bmp"}])",
         "covers 1 and 2 would both be written to " + path("same.bmp")},
        {{"--manifest", "m.json"},
         R"([{"output": "real/c.bmp"}, {"output": "link/c.bmp"}])",
         "covers 1 and 2 would both be written to " + path("real/c.bmp")},
        {{"--manifest", "m.json"},
         R"([{"output": "-"}, {"output": "-"}])",
         "covers 1 and 2 would both be written to -"},
        // Cover 2 would replace the picture that cover 1 may not have read yet.
        {{"-o", "{index}.bmp", "2.bmp", "y.bmp"},
         {},
         "cover 2 would be written over " + path("2.bmp") + ", the picture of cover 1"},
        {{"-o", "{index}.bmp", "-", "-"},
         {},
         "covers 1 and 2 both read standard input, which can be read once"},
        {{"--manifest", "m.json", "y.bmp"}, "[]", "pictures are named in the manifest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        if (!c.manifest.isEmpty())
            writeFile(path("m.json"), c.manifest);
        const RenderRun run = render(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith("quillbox-render: " + c.problem)) << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1);
        // The pictures a/x.bmp and b/x.bmp lie in subfolders and so need no mention here. The
        // folder "real" is looked at separately, because a cover written directly or through the
        // link would land there.
        EXPECT_EQ(filesBesides({"2.bmp", "y.bmp", "m.json"}), QStringList());
        EXPECT_TRUE(QDir(path("real")).isEmpty());
        QFile::remove(path("m.json"));
    }
    // Nor is a picture written over by its own cover.
    const RenderRun own = render({"-o", "{name}.bmp", "2.bmp", "y.bmp"});
    EXPECT_EQ(own.exitCode, 2) << own.err.toStdString();
    EXPECT_TRUE(readFile(path("2.bmp")) == pictureBmp());
}

TEST_F(RenderBatch, ABatchIntoAFolderThatIsNotThereStopsBeforeRendering)
{
    // Twelve pictures, so that the count in the messages is clearly that of the covers meant for
    // the folder.
    QStringList pictures;
    for (int i = 0; i < 12; ++i) {
        pictures << QStringLiteral("p%1.bmp").arg(i);
        writeFile(path(pictures.back()), pictureBmp(i));
    }
    writeFile(path("notes.txt"), "Covers for the spring catalogue.\n");
    makeFolder("covers");
    makeFolder("other");
    // Two links lead nowhere: "away" stands for a missing folder, and covers/linked.bmp for a file
    // whose folder is missing. The third, "to-other", leads to a real folder and must be accepted
    // at the end of the test.
    ASSERT_TRUE(QFile::link(path("gone"), path("away")));
    ASSERT_TRUE(QFile::link(path("gone/c.bmp"), path("covers/linked.bmp")));
    ASSERT_TRUE(QFile::link(path("other"), path("to-other")));
    const QString twelve = "; 12 covers would be written into it";
    const QString one = "; 1 cover would be written into it";
    struct Case {
        QStringList args;
        QByteArray manifest; // written to m.json when not empty
        QString problem;
    };
    // A missing folder is named as the output spells it, so the link "away" is reported under its
    // own name. An output that is itself a link is reported by its target's folder, "gone". In the
    // manifest with two bad folders only the first is named, with the one cover meant for it.
    const Case cases[] = {
        {QStringList{"-o", "missing/{name}.png"} + pictures,
         {},
         "the folder " + path("missing") + " does not exist" + twelve},
        {QStringList{"-o", "missing/deeper/{index}.bmp"} + pictures,
         {},
         "the folder " + path("missing/deeper") + " does not exist" + twelve},
        {QStringList{"-o", "notes.txt/{name}.png"} + pictures,
         {},
         path("notes.txt") + " is not a folder" + twelve},
        {QStringList{"-o", "away/{name}.png"} + pictures,
         {},
         "the folder " + path("away") + " does not exist" + twelve},
        // The first folder that is not there, with the covers it would take.
        {{"--manifest", "m.json"},
         R"([{"picture": "p0.bmp", "output": "covers/a.png"},
             {"picture": "p1.bmp", "output": "elsewhere/b.png"},
             {"picture": "p2.bmp", "output": "notes.txt/c.png"}])",
         "the folder " + path("elsewhere") + " does not exist" + one},
        // A link is followed to the file it would write.
        {{"--manifest", "m.json"},
         R"([{"output": "covers/linked.bmp"}, {"picture": "p1.bmp", "output": "covers/b.bmp"}])",
         "the folder " + path("gone") + " does not exist" + one},
    };
    const QStringList inputs = pictures + QStringList{"notes.txt", "m.json"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString() + c.manifest.toStdString());
        if (!c.manifest.isEmpty())
            writeFile(path("m.json"), c.manifest);
        const RenderRun run = render(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.err, "quillbox-render: " + c.problem + ". Try 'quillbox-render --help'.\n");
        EXPECT_EQ(filesBesides(inputs), QStringList());
        // Two cases also send a cover into this existing folder. It must hold nothing but the link
        // made above, which shows that the good outputs were not rendered before the bad folder
        // was found.
        EXPECT_EQ(entriesOf(path("covers")), QStringList{"linked.bmp"});
        QFile::remove(path("m.json"));
    }

    // Outputs in several folders that are there, one through a link.
    writeFile(path("m.json"), R"([{"picture": "p0.bmp", "output": "covers/a.png"},
        {"picture": "p1.bmp", "output": "other/b.png"},
        {"picture": "p2.bmp", "output": "to-other/c.png"}])");
    const RenderRun run = render({"--manifest", "m.json"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "3 covers written, 0 failed\n");
    // c.png was written through the link, so it must appear here beside b.png.
    EXPECT_EQ(QDir(path("other")).entryList(QDir::Files), (QStringList{"b.png", "c.png"}));

    // A single cover fails as the wizard's save does, once it is made.
    const RenderRun single = render({"-o", "missing/c.png", "p0.bmp"});
    EXPECT_EQ(single.exitCode, 1);
    EXPECT_EQ(single.err,
              "Cannot create file \"" + path("missing/c.png") + "\". No such file or directory.\n");
}

TEST_F(RenderBatch, TheProgressLineIsUpdatedInPlaceOnlyOnATerminal)
{
    writeFile(path("good.bmp"), pictureBmp(7));
    writeFile(path("notes.jpg"), "Covers for the spring catalogue, one per screenshot.\n");
    // The same picture may appear twice because {index} keeps the outputs apart, as 1.bmp and
    // 3.bmp. One job fixes the order of the progress steps.
    const QStringList args = {"--jobs",   "1",         "-o",      "{index}.bmp",
                              "good.bmp", "notes.jpg", "good.bmp"};
    RenderLaunch terminal;
    terminal.errorOnTerminal = true;
    const RenderRun shown = render(args, terminal);
    EXPECT_EQ(shown.exitCode, 1);
    // The carriage return goes back to the start of the line and the escape sequence erases from
    // there to its end, so a shorter text leaves nothing of a longer one behind.
    const QString clear = "\r\033[K";
    // The failure of cover 2 comes between 1/3 and 2/3: the progress line is erased, the message
    // takes its place with a newline, and the count goes on below it. The last step is erased too,
    // so only the messages and the summary stay on the screen.
    EXPECT_EQ(shown.err, clear + "0/3" + clear + "1/3" + clear +
                             "cover 2 (notes.jpg): Bitmap image is not valid.\n" + clear + "2/3" +
                             clear + "3/3" + clear + "2 covers written, 1 failed\n");

    // The same run without a terminal must hold no control characters and no counts.
    const RenderRun piped = render(args);
    EXPECT_EQ(piped.exitCode, 1);
    EXPECT_EQ(piped.err,
              "cover 2 (notes.jpg): Bitmap image is not valid.\n2 covers written, 1 failed\n");
}

TEST_F(RenderBatch, TheSummarySaysCoverForOneAndCoversForAnyOtherCount)
{
    writeFile(path("good.bmp"), pictureBmp(7));
    writeFile(path("notes.jpg"), "Covers for the spring catalogue, one per screenshot.\n");
    const QString notes = "cover 2 (notes.jpg): Bitmap image is not valid.\n";
    // The counts written are 1, 0 and 2, reached through manifests and through pictures on the
    // command line. The entries name no output, so the pattern given with -o serves them too.
    const struct {
        QByteArray manifest;
        QStringList pictures;
        QString summary;
    } cases[] = {
        {R"([{"picture": "good.bmp"}])", {}, "1 cover written, 0 failed\n"},
        {R"([{"picture": "good.bmp"}, {"picture": "notes.jpg"}])",
         {},
         notes + "1 cover written, 1 failed\n"},
        {{}, {"good.bmp", "notes.jpg"}, notes + "1 cover written, 1 failed\n"},
        {R"([{"picture": "notes.jpg"}])",
         {},
         "cover 1 (notes.jpg): Bitmap image is not valid.\n0 covers written, 1 failed\n"},
        {{}, {"good.bmp", "good.bmp"}, "2 covers written, 0 failed\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.manifest.toStdString() + c.pictures.join(' ').toStdString());
        QStringList args{"--jobs", "1", "-o", "{index}.bmp"};
        // An empty manifest text marks a case that takes its pictures from the command line; the
        // two cannot be mixed, as naming pictures beside --manifest is a usage error.
        if (c.manifest.isEmpty()) {
            args += c.pictures;
        } else {
            writeFile(path("m.json"), c.manifest);
            args += QStringList{"--manifest", "m.json"};
        }
        EXPECT_EQ(render(args).err, c.summary);
    }
    // On a terminal too.
    RenderLaunch terminal;
    terminal.errorOnTerminal = true;
    writeFile(path("m.json"), R"([{"picture": "good.bmp"}])");
    const QString clear = "\r\033[K";
    // A manifest with one entry still runs as a batch, with the progress line and the summary.
    EXPECT_EQ(render({"-o", "{index}.bmp", "--manifest", "m.json"}, terminal).err,
              clear + "0/1" + clear + "1/1" + clear + "1 cover written, 0 failed\n");
}

TEST_F(RenderBatch, MemoryGrowsWithTheJobsNotWithTheCovers)
{
#if defined(__SANITIZE_ADDRESS__)
    // Freed pictures held in quarantine would raise the peak with each cover, even when the
    // renderer gives its memory back.
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
    // Pictures of 2400 × 1800 pixels (13 MB each once decoded).
    QImage photo(2400, 1800, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 251, y % 241, (x + y) % 239));
    // Encoded once and written to all ten files, so each cover costs the same to decode.
    const QByteArray jpeg = encoded(photo, "JPEG");
    QStringList pictures;
    for (int i = 0; i < 10; ++i) {
        pictures << QStringLiteral("p%1.jpg").arg(i);
        writeFile(path(pictures.back()), jpeg);
    }
    // The baseline renders two covers of one picture, so both runs go through the batch and differ
    // by eight covers.
    const RenderRun one = render({"--jobs", "1", "-o", "{index}.bmp", pictures[0], pictures[0]});
    // The peak may exceed the baseline by 24 MiB, about 25.2 million bytes. That is less than two
    // decoded pictures of 12.96 million bytes each, so a run that kept its pictures would go over.
    const RenderRun ten = render(QStringList{"--jobs", "1", "-o", "{name}.bmp"} + pictures);
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    ASSERT_EQ(ten.exitCode, 0) << ten.err.toStdString();
    // Ten pictures held at once would take 120 MB more.
    EXPECT_LT(ten.peakBytes, one.peakBytes + (qint64(24) << 20))
        << "one: " << (one.peakBytes >> 20) << " MiB, ten: " << (ten.peakBytes >> 20) << " MiB";
}
