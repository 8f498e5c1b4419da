// Saving onto whatever the chosen name already is: devices, pipes, linked
// and protected files, each made by the test.

#include "ChildProbe.h"
#include "CoverBmpWriter.h"
#include "CoverFile.h"
#include "Messages.h"
#include "TestFiles.h"

#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace quill;
using namespace quill::test;

namespace {

// The ordinary user that a root test run saves as where permissions matter:
// root may write into any folder and any file.
struct Unprivileged {
    uid_t uid = 65534;
    gid_t gid = 65534;
};

Unprivileged unprivilegedUser()
{
    Unprivileged user;
    if (const passwd* nobody = getpwnam("nobody")) {
        user.uid = nobody->pw_uid;
        user.gid = nobody->pw_gid;
    }
    return user;
}

bool runningAsRoot()
{
    return geteuid() == 0;
}

// Gives a file the ordinary user, when the test runs as root; otherwise the
// test's own user owns it already.
void ownForSaving(const QString& path)
{
    if (!runningAsRoot())
        return;
    const Unprivileged user = unprivilegedUser();
    ASSERT_EQ(lchown(QFile::encodeName(path).constData(), user.uid, user.gid), 0);
}

void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

struct stat statOf(const QString& path)
{
    struct stat st {};
    EXPECT_EQ(lstat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// Everything a pipe holds now, without waiting.
QByteArray drain(int fd)
{
    QByteArray bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    return bytes;
}

struct Scene {
    QString folder;
    QByteArray cover;      // the bytes a save writes
    QByteArray earlier;    // what an existing regular target held
    int pipeReader = -1;   // the reading end of the FIFO target
    ino_t inodeBefore = 0; // the target's inode before saving
};

struct Target {
    const char* name;
    // Makes the target in the scene's folder; returns the path to save to.
    std::function<QString(Scene&)> make;
    bool asUnprivileged; // saved as an ordinary user when the tests run as root
    // The failure the save must end with; empty for none.
    std::function<QString(const QString& path)> failure;
    // What must hold afterwards.
    std::function<void(Scene&, const QString& path)> check;
};

QString noFailure(const QString&)
{
    return {};
}

// A regular file holding the scene's earlier bytes, with `mode`, owned by
// the user who saves.
QString earlierFile(Scene& scene, const QString& path, mode_t mode)
{
    writeFile(path, scene.earlier);
    ownForSaving(path);
    setMode(path, mode);
    scene.inodeBefore = statOf(path).st_ino;
    return path;
}

// An earlier file "linked.bmp" with `mode` and a second hard link, "other name".
QString linkedEarlierFile(Scene& scene, mode_t mode)
{
    const QString path = earlierFile(scene, scene.folder + "/linked.bmp", mode);
    EXPECT_EQ(link(QFile::encodeName(path).constData(),
                   QFile::encodeName(scene.folder + "/other name").constData()),
              0);
    return path;
}

// A folder inside the scene's folder, owned by the user who saves.
QString ownFolder(Scene& scene, const char* name, mode_t mode)
{
    const QString path = scene.folder + QLatin1Char('/') + QLatin1String(name);
    EXPECT_TRUE(QDir().mkdir(path));
    ownForSaving(path);
    setMode(path, mode);
    return path;
}

void expectCharDevice(const QString& path, unsigned minor)
{
    const struct stat st = statOf(path);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "no longer a device";
    EXPECT_EQ(st.st_rdev, makedev(1, minor));
}

// A file with `mode`, which may hold set-id and sticky bits, whose owner and
// group differ (as root), so that a replacement that swapped them would show;
// the set-id bits must survive the change of owner.
Target specialModeFile(const char* name, mode_t mode)
{
    return {name,
            [mode](Scene& s) {
                const QString path = s.folder + "/special.bmp";
                writeFile(path, s.earlier);
                if (runningAsRoot()) {
                    EXPECT_EQ(lchown(QFile::encodeName(path).constData(), 1234, 5678), 0);
                }
                setMode(path, mode);
                return path;
            },
            false, noFailure,
            [mode](Scene& s, const QString& path) {
                EXPECT_EQ(readFile(path), s.cover);
                const struct stat st = statOf(path);
                EXPECT_EQ(st.st_mode & 07777, mode);
                if (runningAsRoot()) {
                    EXPECT_EQ(st.st_uid, 1234u);
                    EXPECT_EQ(st.st_gid, 5678u);
                }
                EXPECT_EQ(entriesOf(s.folder), QStringList{"special.bmp"});
            }};
}

const Target targets[] = {
    {"null device", [](Scene& s) { return deviceNode(s.folder, "null", 3); }, false, noFailure,
     [](Scene&, const QString& path) { expectCharDevice(path, 3); }},
    {"full device", [](Scene& s) { return deviceNode(s.folder, "full", 7); }, false,
     [](const QString& path) {
         return QStringLiteral("Stream write error. Could not write \"%1\": No space left on "
                               "device")
             .arg(path);
     },
     [](Scene&, const QString& path) { expectCharDevice(path, 7); }},
    {"FIFO with a reader",
     [](Scene& s) {
         const QString path = s.folder + "/pipe";
         EXPECT_EQ(mkfifo(QFile::encodeName(path).constData(), 0666), 0);
         // Opened first and without waiting, so that the save finds its reader.
         s.pipeReader = open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
         EXPECT_GE(s.pipeReader, 0);
         return path;
     },
     false, noFailure,
     [](Scene& s, const QString& path) {
         EXPECT_TRUE(S_ISFIFO(statOf(path).st_mode)) << "no longer a FIFO";
         EXPECT_EQ(drain(s.pipeReader), s.cover);
     }},
    {"file with a second hard link", [](Scene& s) { return linkedEarlierFile(s, 0640); }, false,
     noFailure,
     [](Scene& s, const QString& path) {
         EXPECT_EQ(readFile(path), s.cover);
         EXPECT_EQ(readFile(s.folder + "/other name"), s.cover);
         const struct stat st = statOf(path);
         EXPECT_EQ(st.st_ino, s.inodeBefore);
         EXPECT_EQ(st.st_nlink, 2u);
         EXPECT_EQ(st.st_mode & 07777, 0640u);
     }},
    {"longer file with a second hard link",
     [](Scene& s) {
         // Written in place over more bytes than the cover has: none of them may stay.
         s.earlier = QByteArray(5000, 'x');
         return linkedEarlierFile(s, 0644);
     },
     false, noFailure,
     [](Scene& s, const QString& path) {
         EXPECT_EQ(readFile(path), s.cover);
         EXPECT_EQ(statOf(path).st_ino, s.inodeBefore);
     }},
    {"writable file in a read-only folder",
     [](Scene& s) {
         // The folder belongs to someone else (or is read-only to its owner),
         // so no temporary file can be made beside the cover.
         const QString folder = s.folder + "/locked";
         EXPECT_TRUE(QDir().mkdir(folder));
         const QString path = earlierFile(s, folder + "/cover.bmp", 0604);
         setMode(folder, 0555);
         return path;
     },
     true, noFailure,
     [](Scene& s, const QString& path) {
         EXPECT_EQ(readFile(path), s.cover);
         const struct stat st = statOf(path);
         EXPECT_EQ(st.st_ino, s.inodeBefore);
         EXPECT_EQ(st.st_mode & 07777, 0604u);
         if (runningAsRoot()) {
             EXPECT_EQ(st.st_uid, unprivilegedUser().uid);
         }
         EXPECT_EQ(entriesOf(s.folder + "/locked"), QStringList{"cover.bmp"});
         setMode(s.folder + "/locked", 0755);
     }},
    {"read-only file",
     [](Scene& s) { return earlierFile(s, ownFolder(s, "open", 0755) + "/cover.bmp", 0444); }, true,
     [](const QString& path) { return msg::cannotCreateFile(path, "Permission denied"); },
     [](Scene& s, const QString& path) {
         EXPECT_EQ(readFile(path), s.earlier);
         EXPECT_EQ(statOf(path).st_mode & 07777, 0444u);
         EXPECT_EQ(entriesOf(s.folder + "/open"), QStringList{"cover.bmp"});
     }},
    {"file with one link",
     [](Scene& s) {
         // Owned by another user when the tests run as root: the owner
         // carries over as well as the mode.
         return earlierFile(s, s.folder + "/cover.bmp", 0741);
     },
     false, noFailure,
     [](Scene& s, const QString& path) {
         EXPECT_EQ(readFile(path), s.cover);
         const struct stat st = statOf(path);
         EXPECT_NE(st.st_ino, s.inodeBefore) << "not replaced by a new file";
         EXPECT_EQ(st.st_mode & 07777, 0741u);
         if (runningAsRoot()) {
             EXPECT_EQ(st.st_uid, unprivilegedUser().uid);
             EXPECT_EQ(st.st_gid, unprivilegedUser().gid);
         }
         EXPECT_EQ(entriesOf(s.folder), QStringList{"cover.bmp"});
     }},
    specialModeFile("set-user-id file, owner and group apart", 04741),
    specialModeFile("set-group-id and sticky file, owner and group apart", 03741),
    {"new file", [](Scene& s) { return s.folder + "/new.bmp"; }, false, noFailure,
     [](Scene& s, const QString& path) {
         EXPECT_EQ(readFile(path), s.cover);
         const mode_t mask = umask(022);
         umask(mask);
         EXPECT_EQ(statOf(path).st_mode & 07777, 0666u & ~mask);
         EXPECT_EQ(entriesOf(s.folder), QStringList{"new.bmp"});
     }},
    {"symbolic link to a file",
     [](Scene& s) {
         earlierFile(s, s.folder + "/real.bmp", 0644);
         EXPECT_TRUE(QFile::link(s.folder + "/real.bmp", s.folder + "/link.bmp"));
         return s.folder + "/link.bmp";
     },
     false, noFailure,
     [](Scene& s, const QString& path) {
         EXPECT_TRUE(S_ISLNK(statOf(path).st_mode)) << "the link was replaced";
         EXPECT_EQ(readFile(s.folder + "/real.bmp"), s.cover);
     }},
    {"dangling symbolic link, relative",
     [](Scene& s) {
         // The link names a file that is yet to be made, by a name taken from
         // the link's own folder.
         EXPECT_TRUE(QDir().mkdir(s.folder + "/links"));
         EXPECT_EQ(symlink("../made.bmp", QFile::encodeName(s.folder + "/links/link.bmp")), 0);
         return s.folder + "/links/link.bmp";
     },
     false, noFailure,
     [](Scene& s, const QString& path) {
         EXPECT_TRUE(S_ISLNK(statOf(path).st_mode)) << "the link was replaced";
         EXPECT_EQ(readFile(s.folder + "/made.bmp"), s.cover);
         EXPECT_EQ(entriesOf(s.folder), (QStringList{"links", "made.bmp"}));
     }},
    {"folder", [](Scene& s) { return ownFolder(s, "folder", 0755); }, false,
     [](const QString& path) { return msg::cannotCreateFile(path, "Is a directory"); },
     [](Scene&, const QString& path) { EXPECT_TRUE(S_ISDIR(statOf(path).st_mode)); }},
};

// Saves as the user that the target asks for, in a child process so that
// neither a changed user nor a pipe that never opens can reach the test;
// reports the failure's message, or nothing.
std::string saveInChild(const QString& path, const Surface& cover, bool asUnprivileged)
{
    const ChildReport report = runInChild(
        [&]() -> std::string {
            if (asUnprivileged && runningAsRoot()) {
                const Unprivileged user = unprivilegedUser();
                if (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)
                    return "could not become an ordinary user";
            }
            const std::optional<QString> failure = failureOf([&] { writeCoverFile(path, cover); });
            return failure ? failure->toStdString() : std::string();
        },
        10000);
    return report.finished ? report.outcome : "child: " + report.outcome;
}

} // namespace

TEST(SaveTarget, WhatIsAlreadyThereIsWrittenAsItMustBe)
{
    const Surface cover = patternSurface(11, 6); // far less than a pipe holds
    for (const Target& target : targets) {
        SCOPED_TRACE(target.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        setMode(dir.path(), 0755); // the ordinary user must reach what is inside
        Scene scene{dir.path(), encodeCoverBmp(cover), "the earlier cover"};
        const QString path = target.make(scene);
        const std::string outcome = saveInChild(path, cover, target.asUnprivileged);
        EXPECT_EQ(outcome, target.failure(path).toStdString());
        target.check(scene, path);
        if (scene.pipeReader >= 0)
            close(scene.pipeReader);
    }
}
