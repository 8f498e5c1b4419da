/*
 * Renders a list of covers on several threads, the calling one included. Each thread runs the same
 * loop: it takes the next index from a shared counter, renders that cover and passes on its
 * outcome. The shared batch of replacements is finished once all threads have ended.
 */
#include "BatchRun.h"

#include "Failure.h"
#include "RenderJob.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace quill {

int defaultJobCount()
{
    return std::max(1, QThread::idealThreadCount());
}

void renderCovers(const QList<PlannedCover>& covers, int jobs, BatchProgress& progress)
{
    const auto report = [&](qsizetype i, const std::optional<QString>& failure) {
        if (failure)
            progress.coverFailed(coverTitle(i, covers[i]), *failure);
        else
            progress.coverWritten();
    };
    ReplacementBatch replacements;
    std::atomic<qsizetype> next{0};
    const auto work = [&] {
        // The atomic step gives an index to one thread alone; a thread that draws one past the end
        // stops.
        for (qsizetype i = next++; i < covers.size(); i = next++) {
            try {
                const SaveNotes notes = renderCover(
                    covers[i].request, replacements,
                    [&report, i](const std::optional<QString>& failure) { report(i, failure); });
                for (const QString& note : notes)
                    progress.coverNoted(coverTitle(i, covers[i]), note);
            } catch (...) {
                // An exception that left a helper thread's function would end the process.
                report(i, currentFailureMessage());
            }
        }
    };
    // This thread is one of the jobs; the system may grant fewer threads
    // than asked for, and those it grants share the covers.
    std::vector<std::thread> helpers;
    // 4 jobs and 10 covers start 3 helpers, 8 jobs and 3 covers start 2; no covers give -1 and
    // start none.
    const qsizetype wanted = std::min<qsizetype>(jobs, covers.size()) - 1;
    try {
        for (qsizetype i = 0; i < wanted; ++i)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    replacements.finish();
}

} // namespace quill
