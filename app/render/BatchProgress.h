#pragma once

#include <QByteArray>
#include <QString>
#include <mutex>

namespace quill {

// What a run of several covers tells on standard error (or another
// descriptor): each failure as "COVER: message" (coverTitle), and at the end
// "N covers written, M failed" (coversCounted: "1 cover written"). When it is
// a terminal, a line "K/N" counts the finished covers, updated in place.
// Covers may finish on any thread.
class BatchProgress {
public:
    BatchProgress(int total, int fd);

    void coverWritten();
    void coverFailed(const QString& cover, const QString& message);
    // What a cover that is written has to tell besides, as "COVER: note";
    // no count changes.
    void coverNoted(const QString& cover, const QString& note);
    // Prints the summary.
    void finish();

    int failed() const;

private:
    // The count, where there is a terminal to show it on.
    QByteArray countLine() const;
    void print(const QByteArray& bytes) const;
    // "COVER: text", with the count after it where there is a terminal.
    void printCoverLine(const QString& cover, const QString& text) const;

    mutable std::mutex mutex_;
    const int total_;
    const int fd_;
    const bool terminal_;
    int written_ = 0;
    int failed_ = 0;
};

} // namespace quill
