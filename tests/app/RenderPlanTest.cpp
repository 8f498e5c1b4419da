// What a run checks before it renders anything: outputs that would replace
// an input or each other, and manifest values that could not make a cover.

#include "Failure.h"
#include "Manifest.h"
#include "Messages.h"
#include "RenderFixtures.h"
#include "RenderProcess.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quill;
using namespace quill::test;

namespace {

class RenderPlan : public RenderInFolder {
protected:
    // The target is stored as it is given: a relative one is taken from the folder that holds the
    // link, and it need not exist. The link itself is made in the test's folder.
    void symlink(const QString& target, const QString& link) const
    {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(path(link)).constData()),
                  0);
    }

    // Gives one file a second name. Unlike with a symbolic link there is nothing to follow, so a
    // run can notice it only by comparing the files themselves and not their paths. The file has
    // to exist already.
    void hardLink(const QString& existing, const QString& link) const
    {
        ASSERT_EQ(::link(QFile::encodeName(path(existing)).constData(),
                         QFile::encodeName(path(link)).constData()),
                  0);
    }

    // Every entry of the folder and below with its bytes (links followed),
    // so that a run which must change nothing can be seen to.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        // A list of folders still to be read, as names relative to the test's folder; the empty
        // name is that folder itself.
        QStringList folders{QString()};
        while (!folders.isEmpty()) {
            const QString folder = folders.takeFirst();
            for (const QString& name : entriesOf(path(folder))) {
                const QString relative = folder.isEmpty() ? name : folder + '/' + name;
                // A link to a folder is recorded as an entry and not entered, so nothing is walked
                // twice and a link that leads back up cannot keep the loop going.
                if (QFileInfo(path(relative)).isDir() && !QFileInfo(path(relative)).isSymLink())
                    folders << relative;
                else
                    files.insert(relative, readFile(path(relative)));
            }
        }
        return files;
    }

    // Runs `args` and expects a usage error whose text holds every one of
    // `named`, with nothing in the folder changed.
    void expectRefused(const QStringList& args, const QStringList& named) const
    {
        // The state before the run is taken here, so a test has to put its files and links in
        // place before it calls this.
        const QMap<QString, QByteArray> before = snapshot();
        const RenderRun run = render(args);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("quillbox-render: ")) << run.err.toStdString();
        // Exactly one line: the refusal alone, without a message per cover or the closing count of
        // covers written.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        for (const QString& name : named)
            EXPECT_TRUE(run.err.contains(name)) << "not named: " << name.toStdString();
        // Compared inside EXPECT_TRUE, so a difference does not print the bytes of whole pictures.
        EXPECT_TRUE(snapshot() == before) << "the folder changed";
    }
};

} // namespace

TEST_F(RenderPlan, AnOutputLinkedToAnExistingOutputOrPictureIsACollision)
{
    writeFile(path("a.bmp"), pictureBmp(1));
    writeFile(path("b.bmp"), pictureBmp(2));
    writeFile(path("old.bmp"), "an earlier cover");
    symlink("old.bmp", "to-old.bmp");
    writeFile(path("m.json"), R"([{"output": "old.bmp"}, {"output": "to-old.bmp"}])");
    expectRefused({"--manifest", "m.json"}, {"covers 1 and 2", path("old.bmp")});
    // Cover 1 would replace the picture of cover 2 through the link.
    symlink(path("a.bmp"), "1.bmp");
    // {index} counts from 1, so cover 1, made from b.bmp, goes to 1.bmp, which leads to a.bmp, the
    // picture cover 2 has yet to read.
    expectRefused({"-o", "{index}.bmp", "b.bmp", "a.bmp"}, {"cover 1", path("a.bmp"), "cover 2"});
}

TEST_F(RenderPlan, AnOutputMayNeverBeAnInputNorAnotherOutputByAnyName)
{
    writeFile(path("a.bmp"), pictureBmp(1));
    writeFile(path("b.bmp"), pictureBmp(2));
    writeFile(path("old.bmp"), "an earlier cover");
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    hardLink("a.bmp", "hard-a.bmp");
    hardLink("old.bmp", "hard-old.bmp");
    // nowhere.bmp does not exist, and chain.bmp reaches it in two steps. Writing through either
    // link would create nowhere.bmp, so both have to be compared as that name.
    symlink("nowhere.bmp", "dangling.bmp");
    symlink("dangling.bmp", "chain.bmp");
    // The target is taken from sub, the link's own folder, so it means up.bmp in the test's
    // folder.
    symlink("../up.bmp", "sub/up-link.bmp");
    struct Case {
        QStringList args;
        QByteArray manifest; // written to m.json when not empty
        QStringList named;
    };
    // Neither sub/c.bmp nor m.bmp exists, yet the refusal is about the collision: the comparison
    // comes before pictures are opened. It also works on finished names, as "{name}.json" becomes
    // the manifest's m.json only once m.bmp is put in.
    const Case cases[] = {
        // Its own picture, alone and among others.
        {{"-o", "a.bmp", "a.bmp"}, {}, {path("a.bmp")}},
        {{"-o", "{name}.bmp", "a.bmp", "b.bmp"}, {}, {"cover 1", path("a.bmp")}},
        {{"-o", "./{name}.bmp", "sub/c.bmp", "a.bmp"}, {}, {"cover 2", path("a.bmp")}},
        {{"--manifest", "m.json"},
         R"([{"picture": "b.bmp", "output": "x.bmp"}, {"picture": "a.bmp", "output": "a.bmp"}])",
         {"cover 2", path("a.bmp")}},
        // The manifest itself.
        {{"--manifest", "m.json"},
         R"([{"output": "x.bmp"}, {"output": "m.json"}])",
         {"cover 2", path("m.json")}},
        {{"--manifest", "m.json"},
         R"([{"picture": "m.bmp", "output": "{name}.json"}])",
         {"cover 1", path("m.json")}},
        // Hard links: one file under two names.
        {{"-o", "hard-a.bmp", "a.bmp"}, {}, {path("hard-a.bmp"), path("a.bmp")}},
        {{"-o", "hard-{name}.bmp", "b.bmp", "a.bmp"}, {}, {"cover 2", path("a.bmp")}},
        {{"--manifest", "m.json"},
         R"([{"output": "old.bmp"}, {"output": "hard-old.bmp"}])",
         {"covers 1 and 2", path("old.bmp"), path("hard-old.bmp")}},
        // Dangling links name the file they would create, through a chain
        // and from another folder.
        {{"--manifest", "m.json"},
         R"([{"output": "nowhere.bmp"}, {"output": "dangling.bmp"}])",
         {"covers 1 and 2", path("nowhere.bmp")}},
        {{"--manifest", "m.json"},
         R"([{"output": "chain.bmp"}, {"output": "x.bmp"}, {"output": "nowhere.bmp"}])",
         {"covers 1 and 3", path("nowhere.bmp")}},
        {{"--manifest", "m.json"},
         R"([{"output": "up.bmp"}, {"output": "sub/up-link.bmp"}])",
         {"covers 1 and 2", path("up.bmp")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString() + " " + c.manifest.toStdString());
        if (!c.manifest.isEmpty())
            writeFile(path("m.json"), c.manifest);
        expectRefused(c.args, c.named);
        // Keeps one case's manifest out of the folder of the next.
        QFile::remove(path("m.json"));
    }
}

TEST_F(RenderPlan, StandardStreamsAreComparedByTheFilesBehindThem)
{
    writeFile(path("a.bmp"), pictureBmp(1));
    writeFile(path("b.bmp"), pictureBmp(2));
    // A picture on standard input is that file, whatever name the output
    // takes for it.
    RenderLaunch fromA;
    fromA.standardInput = path("a.bmp");
    for (const QString& output : {QStringLiteral("a.bmp"), QStringLiteral("/dev/stdin"),
                                  QStringLiteral("/proc/self/fd/0")}) {
        SCOPED_TRACE(output.toStdString());
        const QByteArray before = readFile(path("a.bmp"));
        const RenderRun run = render({"-o", output, "-"}, fromA);
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        // The wording depends on the name: "over" when the output's path is the picture's own, and
        // "to ..., which is ..." when another name leads to the same file.
        const QString over = output == "a.bmp" ? "over " + path("a.bmp")
                                               : "to " + output + ", which is " + path("a.bmp");
        EXPECT_EQ(run.err, "quillbox-render: the cover would be written " + over +
                               ", its own picture. Try 'quillbox-render --help'.\n");
        EXPECT_EQ(readFile(path("a.bmp")), before);
    }
    // Standard output that is a picture's file would be written over it.
    RenderLaunch intoA;
    intoA.standardOutput = path("a.bmp");
    const QByteArray before = readFile(path("a.bmp"));
    const RenderRun overPicture = render({"-o", "-", "a.bmp"}, intoA);
    EXPECT_EQ(overPicture.exitCode, 2);
    EXPECT_EQ(overPicture.err, "quillbox-render: the cover would be written to standard output, "
                               "which is " +
                                   path("a.bmp") +
                                   ", its own picture. Try 'quillbox-render --help'.\n");
    EXPECT_EQ(readFile(path("a.bmp")), before);
    // Streams that are other files, or pipes, are no collision.
    const RenderRun apart = render({"-o", "-", "-"}, fromA);
    EXPECT_EQ(apart.exitCode, 0) << apart.err.toStdString();
    EXPECT_FALSE(apart.out.isEmpty());
    // Standard input is still a.bmp here, but no picture is read from it, so it plays no part.
    EXPECT_EQ(render({"-o", "-", "b.bmp"}, fromA).exitCode, 0);
    EXPECT_EQ(render({"-o", "b.cover.bmp", "-"}, fromA).exitCode, 0);
    // A loop of links is no collision; writing through it fails on its own.
    symlink("loop-b.bmp", "loop-a.bmp");
    symlink("loop-a.bmp", "loop-b.bmp");
    // Each link leads to the other, so there is no file behind them to compare. The run passes the
    // checks and fails only when the output is created, with 1 and not 2.
    const RenderRun loop = render({"-o", "loop-a.bmp"});
    EXPECT_EQ(loop.exitCode, 1) << loop.err.toStdString();
    EXPECT_TRUE(loop.err.startsWith("Cannot create file")) << loop.err.toStdString();
}

// "L/.." is the folder above L's target, not the folder that holds L: the
// system resolves it so, and so must every comparison, read and write.
TEST_F(RenderPlan, DotDotAfterALinkLeadsWhereTheSystemTakesIt)
{
    // L leads to a/b, so "L/.." is a. Shortening the text "L/../pic.bmp" would give the pic.bmp at
    // the top instead, which holds no picture, so a run that read it would not succeed.
    ASSERT_TRUE(QDir(dir.path()).mkpath("a/b"));
    symlink("a/b", "L");
    writeFile(path("a/pic.bmp"), pictureBmp(1));
    writeFile(path("pic.bmp"), "not the picture");
    expectRefused({"-o", "L/../pic.bmp", "a/pic.bmp"}, {path("L/../pic.bmp"), path("a/pic.bmp")});
    // Both names mean a/x.bmp, which does not exist yet, so the two are matched by where they
    // would be created.
    writeFile(path("m.json"), R"([{"output": "L/../x.bmp"}, {"output": "a/x.bmp"}])");
    expectRefused({"--manifest", "m.json"}, {"covers 1 and 2", path("a/x.bmp")});
    QFile::remove(path("m.json"));

    // Reads a/pic.bmp and writes a/cover.bmp; the checks below also make sure that nothing was
    // made at the place the shortened text would name.
    const RenderRun read = render({"-o", "L/../cover.bmp", "L/../pic.bmp"});
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_TRUE(QFile::exists(path("a/cover.bmp")));
    EXPECT_FALSE(QFile::exists(path("cover.bmp")));
    EXPECT_EQ(readFile(path("pic.bmp")), "not the picture");
    // A manifest's relative names are joined to its folder the same way.
    writeFile(path("a/b/m.json"), R"([{"picture": "../pic.bmp", "output": "../../a/m.bmp"}])");
    // The manifest's folder is L, that is a/b. From there "../pic.bmp" is a/pic.bmp and
    // "../../a/m.bmp" is a/m.bmp.
    const RenderRun listed = render({"--manifest", "L/m.json"});
    EXPECT_EQ(listed.exitCode, 0) << listed.err.toStdString();
    EXPECT_TRUE(QFile::exists(path("a/m.bmp")));
}

TEST_F(RenderPlan, ManifestValuesAreCheckedBeforeAnyCoverIsRendered)
{
    writeFile(path("a.bmp"), pictureBmp(1));
    ASSERT_TRUE(QDir(dir.path()).mkdir("shots"));
    writeFile(path("shots/viewer.bmp"), pictureBmp(2));
    struct Case {
        QByteArray entry; // the third of three entries
        QString problem;
    };
    // Numbers and strings in JSON are checked alike, as texts: 1e10 is reported as '10000000000',
    // too large for a 32-bit integer. Conversion comes before the range check, so with a width of
    // -5 the mirror-length that is no number is reported first. A blank before a number is
    // accepted, as in " 2", but not one after it, as in "3 ".
    const Case cases[] = {
        {R"("width": "wide")", R"(key "width": 'wide' is not a valid integer value)"},
        {R"("width": 800.5)", R"(key "width": '800.5' is not a valid integer value)"},
        {R"("width": -5)", R"(key "width": Range check error)"},
        {R"("width": -5, "height": 0, "mirror-length": "x")",
         R"(key "mirror-length": 'x' is not a valid integer value)"},
        {R"("height": "-1")", R"(key "height": Range check error)"},
        {R"("shadow-angle": "9999999999")",
         R"(key "shadow-angle": '9999999999' is not a valid integer value)"},
        {R"("start-shading": 1e10)",
         R"(key "start-shading": '10000000000' is not a valid integer value)"},
        {R"("top": "1,x,3")", R"(key "top": 'x' is not a valid integer value)"},
        {R"("transparent": "1, 2,3 ")", R"(key "transparent": '3 ' is not a valid integer value)"},
        {R"("offset": "1,2a")", R"(key "offset": '2a' is not a valid integer value)"},
        {R"("offset": ",5")", R"(key "offset": '' is not a valid integer value)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        // The fault is in the last entry, so a run that checked each cover only on its turn would
        // already have written 1.bmp and 2.bmp, and the snapshot would show it.
        writeFile(path("m.json"), R"([{"picture": "a.bmp", "output": "1.bmp"},
            {"output": "2.bmp", "width": 300},
            {"picture": "shots/viewer.bmp", "output": "3.bmp", )" +
                                      c.entry + "}]");
        // The ". Try" that opens the closing hint is part of the expected text, so nothing more
        // may follow the problem itself.
        expectRefused({"--manifest", "m.json"},
                      {"m.json: cover 3 (shots/viewer.bmp), " + c.problem + ". Try"});
    }
    // The sample is named as such; a value from the command line is checked too.
    writeFile(path("m.json"), R"([{"output": "1.bmp"}, {"output": "2.bmp", "height": -1}])");
    expectRefused({"--manifest", "m.json"},
                  {R"(m.json: cover 2 (sample), key "height": Range check error)"});
    writeFile(path("m.json"), R"([{"output": "1.bmp"}])");
    // A setting from the command line applies to the manifest's covers too. It is then reported
    // with the cover and the key, not as an option.
    expectRefused(
        {"--shadow-length", "long", "--manifest", "m.json"},
        {R"(cover 1 (sample), key "shadow-length": 'long' is not a valid integer value)"});
}

TEST_F(RenderPlan, ABadValueFailsSeveralPicturesBeforeAnyIsRendered)
{
    writeFile(path("a.bmp"), pictureBmp(1));
    writeFile(path("b.bmp"), pictureBmp(2));
    // Two pictures, so that a bad option is shown to stop the run once, before the first cover,
    // and not to fail for each picture in turn. The message names the option, as the value belongs
    // to no single cover.
    const QStringList covers = {"-o", "{name}.cover.bmp", "a.bmp", "b.bmp"};
    expectRefused(QStringList{"--width", "800.5"} + covers,
                  {"option --width: '800.5' is not a valid integer value"});
    expectRefused(QStringList{"--height", "-3"} + covers, {"option --height: Range check error"});
    expectRefused(QStringList{"--offset", "0,x"} + covers,
                  {"option --offset: 'x' is not a valid integer value"});
}

TEST_F(RenderPlan, ACoverThatFailsWhileComposedIsNamedByNumberAndPicture)
{
    writeFile(path("a.bmp"), pictureBmp(1));
    writeFile(path("m.json"), R"([{"picture": "a.bmp", "output": "1.bmp"},
        {"picture": "missing.bmp", "output": "2.bmp"}])");
    // A missing picture is found only when its cover is made, so this is no refusal: cover 1 is
    // written, the failure is counted and the exit code is 1.
    const RenderRun run = render({"--manifest", "m.json"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("cover 2 (missing.bmp): Cannot open file \"%1\". No such "
                                      "file or directory.\n1 cover written, 1 failed\n")
                           .arg(path("missing.bmp")));
}

TEST_F(RenderPlan, TheManifestIsReadUpToItsBound)
{
    // Blanks inside an empty array: as long as the bound, it reads.
    QByteArray manifest(MaxManifestBytes, ' ');
    manifest.front() = '[';
    manifest.back() = ']';
    writeFile(path("m.json"), manifest);
    const ManifestReading atBound = readManifest(path("m.json"), PlannedCover{});
    EXPECT_EQ(atBound.problem, QString());
    EXPECT_TRUE(atBound.covers.isEmpty());

    // One more blank leaves the JSON just as valid, so only the length can be the reason for the
    // refusal.
    manifest.insert(1, ' ');
    writeFile(path("m.json"), manifest);
    const ManifestReading over = readManifest(path("m.json"), PlannedCover{});
    EXPECT_EQ(over.problem, path("m.json") + ": larger than 16 MiB");
}

TEST_F(RenderPlan, AManifestThatIsNoRegularFileIsRefusedBeforeItIsOpened)
{
    // A folder holds no manifest; opening a pipe without a writer would wait for ever.
    ASSERT_TRUE(QDir(path(".")).mkdir(QStringLiteral("folder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    for (const char* name : {"folder", "pipe"}) {
        SCOPED_TRACE(name);
        // A file that cannot be read as a manifest is thrown as a Failure, whereas a manifest with
        // bad content or too many bytes comes back as the problem of a ManifestReading.
        try {
            readManifest(path(name), PlannedCover{});
            ADD_FAILURE() << "read";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.message(), msg::cannotOpenFile(path(name), msg::notRegularFile()));
        }
    }
}

TEST_F(RenderPlan, OptionsThatTakeNoValueRefuseOne)
{
    for (const QString arg : {"--no-credit=banana", "--help=x", "--version=x", "--no-credit="}) {
        SCOPED_TRACE(arg.toStdString());
        const RenderRun run = render({arg});
        EXPECT_EQ(run.exitCode, 2);
        // The option is named without its value, as the text before "=". An empty value after "="
        // is still a value, so "--no-credit=" is refused as well.
        EXPECT_EQ(run.err, "quillbox-render: option " + arg.left(arg.indexOf('=')) +
                               " takes no value. Try 'quillbox-render --help'.\n");
        EXPECT_TRUE(run.out.isEmpty());
        // cover.bmp is the default output, so this is where a run that went on regardless would
        // have written.
        EXPECT_FALSE(QFile::exists(path("cover.bmp")));
    }
}

TEST_F(RenderPlan, ALinkWithALongTargetIsFollowedWhole)
{
    // Targets past any first guess at their length: the collision is found,
    // and a cover goes where the whole target names.
    writeFile(path("a.bmp"), pictureBmp(1));
    // Makes targets of more than 300 characters, 150 times "./" and then the name. readlink cuts a
    // target that does not fit its buffer without reporting an error, and what is left of this one
    // would name the folder and not the file.
    const QString detour = QString("./").repeated(150);
    symlink(detour + "a.bmp", "long.bmp");
    expectRefused({"-o", "long.bmp", "a.bmp"}, {"its own picture", path("a.bmp")});
    symlink(detour + "made.bmp", "long-new.bmp");
    const RenderRun run = render({"-o", "long-new.bmp", "a.bmp"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A BMP file starts with the letters BM. The cover is found under the target's name, and the
    // link is still a link: it is written through, not replaced.
    EXPECT_TRUE(readFile(path("made.bmp")).startsWith("BM"));
    EXPECT_TRUE(QFileInfo(path("long-new.bmp")).isSymLink());
}

TEST_F(RenderPlan, AManifestNamedAsAnOutputIsNeverWrittenOver)
{
    // Its output's format is named, so that nothing stops the run before
    // the comparison does; by its own name, through a link and a hard link.
    writeFile(path("m.json"), R"([{"output": "x.bmp"}, {"output": "m.json", "format": "bmp"}])");
    symlink("m.json", "link.json");
    // m.json has to exist by now to get a second name. The loop below writes it anew for each case
    // without removing it first, since hard.json would otherwise go on naming the old file.
    hardLink("m.json", "hard.json");
    const QString manifest = path("m.json");
    struct Case {
        const char* output;
        QString refusal;
    };
    // The manifest is named by its own path in each refusal. The leading "./" of an output is
    // dropped, but "sub/.." is kept as written, because with a link in place of sub it could lead
    // elsewhere.
    const Case cases[] = {
        {"m.json", "cover 2 would be written over " + manifest + ", the manifest"},
        // ".." is left to the system, which takes it where the text says here.
        {"./sub/../m.json", "cover 2 would be written to " + path("sub/../m.json") + ", which is " +
                                manifest + ", the manifest"},
        {"link.json", "cover 2 would be written to " + path("link.json") + ", which is " +
                          manifest + ", the manifest"},
        {"hard.json", "cover 2 would be written to " + path("hard.json") + ", which is " +
                          manifest + ", the manifest"},
    };
    // The system resolves "sub/.." only when sub exists.
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        writeFile(manifest, QByteArray(R"([{"output": "x.bmp"}, {"output": ")") + c.output +
                                R"(", "format": "bmp"}])");
        // The full line with its end is expected, so a refusal for another reason, or one with
        // other wording, does not pass.
        expectRefused({"--manifest", "m.json"},
                      {msg::renderUsageError(c.refusal) + QLatin1Char('\n')});
    }
}

TEST_F(RenderPlan, ACoverWrittenOverItsOwnPictureIsToldSoWhoeverElseReadsIt)
{
    writeFile(path("a.bmp"), pictureBmp(1));
    writeFile(path("b.bmp"), pictureBmp(2));
    const QString a = path("a.bmp");
    struct Case {
        QStringList args;
        QByteArray manifest; // written to m.json when not empty
        QString refusal;
    };
    // A run with one cover speaks of "the cover", one with several gives the number. In the last
    // case a.bmp is the picture of both covers, and cover 2, which would write over it, is told of
    // its own picture and not of cover 1's.
    const Case cases[] = {
        {{"-o", "a.bmp", "a.bmp"},
         {},
         "the cover would be written over " + a + ", its own picture"},
        {{"-o", "{name}.bmp", "a.bmp", "b.bmp"},
         {},
         "cover 1 would be written over " + a + ", its own picture"},
        // Cover 1 reads the picture too: it is still cover 2's own.
        {{"--manifest", "m.json"},
         R"([{"picture": "a.bmp", "output": "1.bmp"}, {"picture": "a.bmp", "output": "a.bmp"}])",
         "cover 2 would be written over " + a + ", its own picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString() + " " + c.manifest.toStdString());
        if (!c.manifest.isEmpty())
            writeFile(path("m.json"), c.manifest);
        expectRefused(c.args, {msg::renderUsageError(c.refusal) + QLatin1Char('\n')});
        QFile::remove(path("m.json"));
    }
}

TEST_F(RenderPlan, APictureSharedByCoversIsNamedByTheFirstOfThem)
{
    writeFile(path("p.bmp"), pictureBmp(1));
    writeFile(path("q.bmp"), pictureBmp(2));
    // Covers 1 to 3 read p.bmp. Cover 4 reads q.bmp, so p.bmp is not its own picture and the
    // message has to name one of the other three: the first.
    writeFile(path("m.json"), R"([{"picture": "p.bmp", "output": "1.bmp"},
        {"picture": "p.bmp", "output": "2.bmp"}, {"picture": "p.bmp", "output": "3.bmp"},
        {"picture": "q.bmp", "output": "p.bmp"}])");
    expectRefused({"--manifest", "m.json"},
                  {msg::renderUsageError("cover 4 would be written over " + path("p.bmp") +
                                         ", the picture of cover 1") +
                   QLatin1Char('\n')});
}

TEST_F(RenderPlan, ACoverWithoutRowsIsRefusedBeforeAnyIsRendered)
{
    // Every value converts first: a height of 0 then names the height.
    writeFile(path("a.bmp"), pictureBmp(1));
    writeFile(path("b.bmp"), pictureBmp(2));
    const QString withoutRows = QStringLiteral("A cover must be at least 1 pixel high");
    expectRefused({"--height", "0", "-o", "{name}.cover.bmp", "a.bmp", "b.bmp"},
                  {msg::renderUsageError("option --height: " + withoutRows) + QLatin1Char('\n')});
    struct Case {
        QByteArray entry; // the second of two entries
        QString problem;
    };
    // A height of 0 is reported ahead of a width of 0 or -5, and "0x0" is understood as 0 too. A
    // value that is no number still comes first, as the last case shows: there "top" is named and
    // not the height.
    const Case cases[] = {
        {R"("height": 0)", R"(cover 2 (sample), key "height": )" + withoutRows},
        {R"("width": 0, "height": "0x0")", R"(cover 2 (sample), key "height": )" + withoutRows},
        {R"("width": -5, "height": 0)", R"(cover 2 (sample), key "height": )" + withoutRows},
        {R"("height": 0, "top": "1,x,3")",
         R"(cover 2 (sample), key "top": 'x' is not a valid integer value)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        writeFile(path("m.json"), R"([{"output": "1.bmp"}, {"output": "2.bmp", )" + c.entry + "}]");
        expectRefused({"--manifest", "m.json"},
                      {msg::renderUsageError("m.json: " + c.problem) + QLatin1Char('\n')});
    }
}

TEST_F(RenderPlan, APresetTheRunReadsIsNeverWrittenOver)
{
    writeFile(path("look.json"), R"({"quillbox-preset": 1, "width": 320})");
    symlink("look.json", "link.json");
    // hard.json and look.json are one file, while link.json only leads to it, so the cases below
    // meet the preset both through a link and under a second name.
    hardLink("look.json", "hard.json");
    const QString look = path("look.json");
    struct Case {
        QStringList args;
        QByteArray manifest; // written to m.json when not empty
        QString refusal;
    };
    // The covers name their format because .json stands for none. The preset is shown by the name
    // it was given under: with --preset link.json the refusal says link.json, although look.json
    // is the file behind it. A preset from a manifest entry is named by its cover, one from the
    // command line is just "the preset".
    const Case cases[] = {
        {{"--preset", "look.json", "-o", "look.json", "--format", "bmp"},
         {},
         "the cover would be written over " + look + ", the preset"},
        {{"--preset", "link.json", "-o", "hard.json", "--format", "bmp"},
         {},
         "the cover would be written to " + path("hard.json") + ", which is " + path("link.json") +
             ", the preset"},
        {{"--manifest", "m.json"},
         R"([{"preset": "look.json", "output": "x.bmp"}, {"output": "look.json", "format": "bmp"}])",
         "cover 2 would be written over " + look + ", the preset of cover 1"},
        {{"--preset", "look.json", "--save-preset", "hard.json"},
         {},
         "the preset would be written to " + path("hard.json") + ", which is " + look +
             ", the preset it is read from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        if (!c.manifest.isEmpty())
            writeFile(path("m.json"), c.manifest);
        expectRefused(c.args, {msg::renderUsageError(c.refusal) + QLatin1Char('\n')});
    }
    // Standard output that is the preset's file.
    RenderLaunch intoLook;
    // The stream has no name among the arguments, so the collision can be found only through the
    // file that is open behind it.
    intoLook.standardOutput = look;
    const QByteArray before = readFile(look);
    const RenderRun run = render({"--preset", "look.json", "--save-preset", "-"}, intoLook);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err,
              msg::renderUsageError("the preset would be written to standard output, which is " +
                                    look + ", the preset it is read from") +
                  QLatin1Char('\n'));
    EXPECT_EQ(readFile(look), before);
    // Any other file is replaced whole, its earlier bytes kept until then.
    writeFile(path("other.json"), "an earlier look");
    const RenderRun other = render({"--preset", "look.json", "--save-preset", "other.json"});
    EXPECT_EQ(other.exitCode, 0) << other.err.toStdString();
    // The width of 320 comes from look.json, which shows that the new file was made from the
    // preset that was read. The comma after it means that more settings follow.
    EXPECT_TRUE(readFile(path("other.json")).contains("\"width\": 320,"));
    // No entry with ".quillbox" in its name may be left in the folder once the new file is in
    // place.
    EXPECT_EQ(entriesOf(dir.path()).filter(".quillbox"), QStringList());
}
