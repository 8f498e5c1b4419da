// File names are bytes: names that are not UTF-8 work as pictures, outputs
// and manifests and are shown escaped; an empty picture is no picture.

#include "FileNameBytes.h"
#include "Manifest.h"
#include "RenderFixtures.h"
#include "RenderProcess.h"

#include <QTemporaryDir>
#include <climits>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quill;
using namespace quill::test;

namespace {

// The helpers pass raw bytes straight to the system's own calls, so what a test writes, reads or
// looks for does not go through the conversion between bytes and QString that the tests are about.
class RenderNames : public RenderInFolder {
protected:
    // A name in the test's folder, from the bytes the system knows it by.
    QByteArray pathBytes(const QByteArray& name) const
    {
        return QFile::encodeName(dir.path()) + '/' + name;
    }

    void writeBytesNamed(const QByteArray& name, const QByteArray& bytes) const
    {
        // A failed ASSERT leaves only this helper, not the test that called it: the failure is
        // recorded and the test goes on without the file.
        const int fd = ::open(pathBytes(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }

    QByteArray readBytesNamed(const QByteArray& name) const
    {
        // A file that cannot be opened gives the same empty array as an empty one, so a comparison
        // means something only when the expected bytes are not empty.
        QByteArray bytes;
        const int fd = ::open(pathBytes(name).constData(), O_RDONLY);
        if (fd < 0)
            return bytes;
        char buffer[65536];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        ::close(fd);
        return bytes;
    }

    bool existsNamed(const QByteArray& name) const
    {
        struct stat st {};
        // lstat does not follow links, so a link counts as existing even when its target does not.
        return ::lstat(pathBytes(name).constData(), &st) == 0;
    }

    int entryCount() const { return int(entriesOf(dir.path()).size()); }

    // The cover of plain.bmp, as a single render with an ASCII name writes it.
    QByteArray plainCover() const
    {
        // Needs plain.bmp in the folder first, and leaves plain-cover.bmp behind, which later
        // counts of the folder include. The check below is an EXPECT because an ASSERT cannot be
        // used in a function that returns a value.
        const RenderRun run = render({"-o", "plain-cover.bmp", "plain.bmp"});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return readBytesNamed("plain-cover.bmp");
    }
};

// An argument that holds the bytes as they are.
QString arg(const QByteArray& bytes)
{
    return fileNameFromBytes(bytes);
}

} // namespace

TEST_F(RenderNames, NamesThatAreNotUtf8AreTheFilesTheyName)
{
    writeBytesNamed("plain.bmp", pictureBmp(3));
    // The byte E9 opens a three-byte sequence in UTF-8, and the "." after it cannot continue one,
    // so the name is not UTF-8. Both files hold the same picture, so one expected cover serves
    // every case.
    writeBytesNamed("caf\xe9.bmp", pictureBmp(3));
    const QByteArray expected = plainCover();
    // Without this, a failed render would make the expected bytes empty, and an output that was
    // not written would then compare equal to them.
    ASSERT_FALSE(expected.isEmpty());
    struct Case {
        QStringList args;
        QList<QByteArray> written;
    };
    const Case cases[] = {
        {{"-o", "c.bmp", arg("caf\xe9.bmp")}, {"c.bmp"}},
        {{"-o", arg("out\xe9.bmp"), "plain.bmp"}, {"out\xe9.bmp"}},
        {{"-o", "{name}-cover.bmp", arg("caf\xe9.bmp"), "plain.bmp"},
         {"caf\xe9-cover.bmp", "plain-cover.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(shownFileName(c.args.join(' ')).toStdString());
        // Counted after plainCover(), so the folder starts at three entries: the two pictures and
        // plain-cover.bmp.
        const int entries = entryCount();
        const RenderRun run = render(c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        for (const QByteArray& name : c.written) {
            EXPECT_TRUE(readBytesNamed(name) == expected) << name.toStdString();
            ::unlink(pathBytes(name).constData());
        }
        // Each cover is removed once it is compared, so the first two cases end at three entries
        // again. The third writes over the plain-cover.bmp that was already there and then removes
        // it, which leaves two; it has to stay the last case for the counts to hold.
        EXPECT_EQ(entryCount(), entries - (c.written.contains("plain-cover.bmp") ? 1 : 0))
            << "a file of another name was written";
    }
}

TEST_F(RenderNames, AManifestHoldsSuchNamesAsEscapesAndMayHaveSuchANameItself)
{
    writeBytesNamed("plain.bmp", pictureBmp(4));
    ASSERT_EQ(::mkdir(pathBytes("job\xe9").constData(), 0755), 0);
    writeBytesNamed("job\xe9/caf\xe9.bmp", pictureBmp(4));
    const QByteArray expected = plainCover();
    // Relative names are taken from the manifest's folder, itself such a name.
    writeBytesNamed("job\xe9/m\xe9.json", R"([
        {"picture": "caf\udce9.bmp", "output": "{name}-m.bmp"},
        {"picture": "../plain.bmp", "output": "x\udce9.bmp", "caption": ""}])");
    const RenderRun run = render({"--manifest", arg("job\xe9/m\xe9.json")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, "2 covers written, 0 failed\n");
    EXPECT_TRUE(readBytesNamed("job\xe9/caf\xe9-m.bmp") == expected);
    EXPECT_TRUE(readBytesNamed("job\xe9/x\xe9.bmp") == expected);
}

TEST_F(RenderNames, MessagesShowBytesThatAreNotUtf8Escaped)
{
    writeBytesNamed("plain.bmp", pictureBmp(5));
    writeBytesNamed("caf\xe9.bmp", pictureBmp(5));
    // The doubled backslash makes this the four visible characters \xE9: messages show the byte in
    // upper-case hexadecimal instead of passing it on raw.
    const QString missing = dir.path() + "/miss\\xE9.bmp";
    const RenderRun single = render({"-o", "c.bmp", arg("miss\xe9.bmp")});
    EXPECT_EQ(single.exitCode, 1);
    EXPECT_EQ(single.err, "Cannot open file \"" + missing + "\". No such file or directory.\n");

    // With several pictures the failure of the first does not stop the second. The prefix holds
    // the picture's name as it was given, the message after it the full path, and both are
    // escaped.
    const RenderRun batch = render({"-o", "{index}.bmp", arg("miss\xe9.bmp"), "plain.bmp"});
    EXPECT_EQ(batch.exitCode, 1);
    EXPECT_EQ(batch.err, "cover 1 (miss\\xE9.bmp): Cannot open file \"" + missing +
                             "\". No such file or directory.\n1 cover written, 1 failed\n");

    // The escaped form is for messages alone: the comparison finds that output and picture are one
    // file, and the run ends with 2, the code for a refusal before rendering, where a failed cover
    // gives 1.
    const RenderRun collision = render({"-o", arg("caf\xe9.bmp"), arg("caf\xe9.bmp")});
    EXPECT_EQ(collision.exitCode, 2);
    EXPECT_TRUE(collision.err.contains(dir.path() + "/caf\\xE9.bmp"))
        << collision.err.toStdString();
    EXPECT_TRUE(readBytesNamed("caf\xe9.bmp") == pictureBmp(5));
}

TEST_F(RenderNames, AnEmptyPictureFailsAndWritesNothing)
{
    writeBytesNamed("empty.bmp", QByteArray());
    writeBytesNamed("plain.bmp", pictureBmp(6));
    RenderLaunch emptyInput; // standard input is /dev/null
    const RenderRun file = render({"-o", "c.bmp", "empty.bmp"});
    const RenderRun input = render({"-o", "c.bmp", "-"}, emptyInput);
    // An empty file and an empty standard input must end alike: the same message without a cover
    // number, since each run makes a single cover, and no output left behind.
    for (const RenderRun& run : {file, input}) {
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "Picture file is empty.\n");
        EXPECT_FALSE(existsNamed("c.bmp"));
    }
    // One failed cover is enough for exit code 1, although the other is written. {name} is the
    // picture's name without its extension, so the two outputs are told apart by it.
    const RenderRun batch = render({"-o", "{name}.cover.bmp", "empty.bmp", "plain.bmp"});
    EXPECT_EQ(batch.exitCode, 1);
    EXPECT_EQ(batch.err,
              "cover 1 (empty.bmp): Picture file is empty.\n1 cover written, 1 failed\n");
    EXPECT_FALSE(existsNamed("empty.cover.bmp"));
    EXPECT_TRUE(existsNamed("plain.cover.bmp"));
}

namespace {

// Folders nested deeper than the system names at once (PATH_MAX), made and
// removed a folder at a time.
class DeepFolder {
public:
    // Goes down through descriptors: each mkdirat and openat gets one name relative to the folder
    // above, so no call sees a path that is too long. The outer folder is closed as soon as the
    // inner is open. The result of mkdirat is not looked at, because a folder that was not made
    // fails to open; that ends the loop with -1, and made() tells the test.
    explicit DeepFolder(const QString& top) : top_(fileNameBytes(top))
    {
        int folder = ::open(top_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (int level = 0; level < Levels && folder >= 0; ++level) {
            ::mkdirat(folder, Step.constData(), 0700);
            const int inner =
                ::openat(folder, Step.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(folder);
            folder = inner;
        }
        deepest_ = folder;
    }
    ~DeepFolder()
    {
        if (deepest_ >= 0)
            ::close(deepest_);
        // The deepest descriptor gives no way to remove the folders above it, so removal starts
        // from the top again. The top folder itself stays, as it belongs to the caller.
        const int folder = ::open(top_.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        removeBelow(folder, Levels);
        ::close(folder);
    }
    // The object owns an open descriptor and the folders on disk; a copy would close and remove
    // them a second time.
    DeepFolder(const DeepFolder&) = delete;
    DeepFolder& operator=(const DeepFolder&) = delete;

    bool made() const { return deepest_ >= 0; }
    QString path() const
    {
        // The path is only put together as text, for the test to measure and to hand to the launch
        // as its working folder; the methods here work through descriptors instead.
        QByteArray path = top_;
        for (int level = 0; level < Levels; ++level)
            path += '/' + Step;
        return fileNameFromBytes(path);
    }
    void write(const char* name, const QByteArray& bytes) const
    {
        const int fd = ::openat(deepest_, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
        ::close(fd);
    }
    // Gives -1 for a file that is not there, so a check for more than 0 fails for a missing file
    // as well as for an empty one.
    qint64 sizeOf(const char* name) const
    {
        struct stat status {};
        return ::fstatat(deepest_, name, &status, 0) == 0 ? qint64(status.st_size) : -1;
    }

private:
    // Twenty steps of 240 letters and a slash add 20 * 241 = 4820 bytes to the top folder's path,
    // more than Linux's PATH_MAX of 4096, while a single step stays below the 255 bytes a file
    // name may have.
    static constexpr int Levels = 20;
    static inline const QByteArray Step = QByteArray(240, 'd');

    // Removes the files in `folder` and the chain of folders below it.
    static void removeBelow(int folder, int levels)
    {
        // Works from the bottom up, since AT_REMOVEDIR removes only an empty folder. One
        // descriptor per level stays open during the descent, and `levels` ends the recursion at
        // the deepest folder.
        if (levels > 0) {
            const int inner =
                ::openat(folder, Step.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (inner >= 0) {
                removeBelow(inner, levels - 1);
                ::close(inner);
            }
            ::unlinkat(folder, Step.constData(), AT_REMOVEDIR);
        }
        // Every file a test leaves in the deepest folder has to be listed here; one that is not
        // keeps its folder, and so each folder above it, from being removed.
        for (const char* name : {"pic.bmp", "cover.bmp", "m.json", "m.bmp"})
            ::unlinkat(folder, name, 0);
    }

    QByteArray top_;
    int deepest_ = -1;
};

} // namespace

TEST_F(RenderNames, AFolderTooDeepToNameAtOnceTakesItsRelativeNames)
{
    // Being local, it is destroyed before the fixture's members, so the chain is gone by the time
    // the temporary folder is cleaned up.
    const DeepFolder deep(dir.path());
    ASSERT_TRUE(deep.made());
    // Makes sure that the depth really passes the limit; with a shorter path the runs below would
    // succeed without showing anything.
    ASSERT_GT(fileNameBytes(deep.path()).size(), PATH_MAX);
    deep.write("pic.bmp", pictureBmp(1));
    deep.write("m.json", R"([{"picture": "pic.bmp", "output": "m.bmp"}])");
    // Looked up before the runs: a relative name joined to "/" instead of the working folder would
    // land here, but a file that was there earlier must not be taken for one.
    const bool rootHadACover = QFile::exists(QStringLiteral("/cover.bmp"));
    RenderLaunch launch;
    launch.workDir = deep.path();
    // A new cover, then the same one replacing it, then a manifest's.
    for (const QStringList& args :
         {QStringList{"-o", "cover.bmp", "pic.bmp"}, QStringList{"-o", "cover.bmp", "pic.bmp"},
          QStringList{"--manifest", "m.json"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        launch.args = args;
        const RenderRun run = runRenderProcess(launch);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    EXPECT_GT(deep.sizeOf("cover.bmp"), 0);
    EXPECT_GT(deep.sizeOf("m.bmp"), 0);
    if (!rootHadACover) {
        EXPECT_FALSE(QFile::exists(QStringLiteral("/cover.bmp")));
    }
}

TEST_F(RenderNames, AManifestRefusesEscapesThatAreNoCharacterNorAByte)
{
    // Only U+DC80..U+DCFF stand for bytes; any other lone surrogate, in any
    // string, would become "?" and name another file or caption.
    struct Case {
        QByteArray entry;
        QString problem;
    };
    const QString noByte =
        R"( is no character, and only \udc80 to \udcff stand for bytes of a name)";
    const QString noPair = R"( without a low surrogate after it is no character)";
    const Case cases[] = {
        {R"("picture": "a\udc00.bmp")", R"(key "picture": \udc00)" + noByte},
        {R"("picture": "a\udc7f.bmp")", R"(key "picture": \udc7f)" + noByte},
        {R"("output": "x\ude00.bmp")", R"(key "output": \ude00)" + noByte},
        {R"("caption": "\udfff")", R"(key "caption": \udfff)" + noByte},
        {R"("picture": "a\ud83d.bmp")", R"(key "picture": \ud83d)" + noPair},
        {R"("output": "x\udbff")", R"(key "output": \udbff)" + noPair},
        {R"("caption": "\ud800\ud800\udc00")", R"(key "caption": \ud800)" + noPair},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        const ManifestReading reading =
            readManifestBytes("[{" + c.entry + "}]", QStringLiteral("m.json"), PlannedCover{});
        EXPECT_EQ(reading.problem, "m.json: entry 1, " + c.problem);
        EXPECT_TRUE(reading.covers.isEmpty());
    }

    // The run is refused before anything is written.
    writeBytesNamed("plain.bmp", pictureBmp(6));
    writeBytesNamed("m.json", R"([{"picture": "plain.bmp", "output": "1.bmp"},
        {"picture": "plain.bmp", "output": "2\udc41.bmp"}])");
    const RenderRun refused = render({"--manifest", "m.json"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.err, R"(quillbox-render: m.json: entry 2, key "output": \udc41)" + noByte +
                               ". Try 'quillbox-render --help'.\n");
    // Only plain.bmp and m.json are there: the first entry is sound, yet its cover is not written
    // because the second is refused.
    EXPECT_EQ(entryCount(), 2);

    // Bytes and pairs name the files they stand for.
    const QByteArray expected = plainCover();
    writeBytesNamed("\xF0\x9F\x82\xA1.bmp", pictureBmp(6));
    writeBytesNamed("m.json", R"([{"picture": "\ud83c\udca1.bmp", "output": "{name}-1.bmp"},
        {"picture": "plain.bmp", "output": "\udc80\udcff.bmp"}])");
    const RenderRun run = render({"--manifest", "m.json"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(readBytesNamed("\xF0\x9F\x82\xA1-1.bmp") == expected);
    EXPECT_TRUE(readBytesNamed("\x80\xFF.bmp") == expected);
}
