#include "ProcessState.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <chrono>
#include <sys/syscall.h>
#include <unistd.h>

namespace quill::test {
namespace {

// A thread's state letter, from its stat line: the field after the name,
// which is in parentheses and may hold anything.
char stateOf(const QString& threadFolder)
{
    QFile stat(threadFolder + QStringLiteral("/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return '\0';
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    return nameEnd >= 0 && nameEnd + 2 < line.size() ? line[nameEnd + 2] : '\0';
}

// The number of the system call a thread is in, -1 when it runs or cannot be told.
long systemCallOf(const QString& threadFolder)
{
    QFile call(threadFolder + QStringLiteral("/syscall"));
    if (!call.open(QIODevice::ReadOnly))
        return -1;
    bool number = false;
    const long value = call.readAll().split(' ').value(0).trimmed().toLong(&number);
    return number ? value : -1;
}

} // namespace

bool sleepsInOpen(pid_t pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& thread : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = tasks + QLatin1Char('/') + thread;
        const long call = systemCallOf(folder);
        if ((call == SYS_openat || call == SYS_open) && stateOf(folder) == 'S')
            return true;
    }
    return false;
}

bool waitUntilSleepingInOpen(pid_t pid, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!sleepsInOpen(pid)) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QThread::msleep(5);
    }
    return true;
}

QString descriptorTarget(pid_t pid, int fd)
{
    const QByteArray link = QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd).toLatin1();
    char target[4096];
    const ssize_t length = ::readlink(link.constData(), target, sizeof target);
    return length > 0 ? QString::fromLocal8Bit(target, length) : QString();
}

} // namespace quill::test
