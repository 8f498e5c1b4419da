/*
 * Keeps the counts of a run of covers and writes its messages and summary to a descriptor. Each
 * public method takes the lock, then builds its text with helpers that do not lock themselves, so
 * counts and output stay in step across threads. On a terminal a running count is redrawn as the
 * last line; elsewhere just the messages and the summary are written.
 */
#include "BatchProgress.h"

#include "DescriptorDevice.h"
#include "Messages.h"
#include "PlannedCover.h"

#include <unistd.h>

namespace quill {
namespace {

// Back to the start of the line, which is cleared.
const QByteArray ClearLine = QByteArrayLiteral("\r\033[K");

} // namespace

BatchProgress::BatchProgress(int total, int fd)
    : total_(total), fd_(fd), terminal_(::isatty(fd) == 1)
{
    // Shows "0/N" before the first cover finishes.
    print(countLine());
}

QByteArray BatchProgress::countLine() const
{
    if (!terminal_)
        return QByteArray();
    // Failed covers count as finished: 2 written and 1 failed of 5 give "3/5".
    return ClearLine + QByteArray::number(written_ + failed_) + '/' + QByteArray::number(total_);
}

void BatchProgress::print(const QByteArray& bytes) const
{
    // A failure has nowhere to be told; the exit status still tells it.
    writeAllBytes(fd_, bytes.constData(), size_t(bytes.size()));
}

void BatchProgress::coverWritten()
{
    const std::lock_guard lock(mutex_);
    ++written_;
    print(countLine());
}

void BatchProgress::coverFailed(const QString& cover, const QString& message)
{
    const std::lock_guard lock(mutex_);
    ++failed_;
    printCoverLine(cover, message);
}

void BatchProgress::coverNoted(const QString& cover, const QString& note)
{
    const std::lock_guard lock(mutex_);
    printCoverLine(cover, note);
}

void BatchProgress::printCoverLine(const QString& cover, const QString& text) const
{
    const QByteArray line =
        (cover + QStringLiteral(": ") + msg::withClosingDot(text) + QLatin1Char('\n'))
            .toLocal8Bit();
    // The old count is wiped first, then drawn again below the message.
    print((terminal_ ? ClearLine : QByteArray()) + line + countLine());
}

void BatchProgress::finish()
{
    const std::lock_guard lock(mutex_);
    const QString summary =
        QStringLiteral("%1 written, %2 failed\n").arg(coversCounted(written_)).arg(failed_);
    print((terminal_ ? ClearLine : QByteArray()) + summary.toLocal8Bit());
}

int BatchProgress::failed() const
{
    const std::lock_guard lock(mutex_);
    return failed_;
}

} // namespace quill
