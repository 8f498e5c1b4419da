#include "ReplacementBatch.h"

#include "Failure.h"
#include "Interrupted.h"
#include "ReplacementFile.h"
#include "SaveFailures.h"
#include "TemporaryFiles.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace quill {
namespace {

// The outcome of one file's last steps, each of which may throw.
template <typename Steps> std::optional<QString> outcomeOf(const Steps& steps)
{
    try {
        steps();
        return std::nullopt;
    } catch (...) {
        return currentFailureMessage();
    }
}

// The file system a descriptor's file is on.
struct FileSystemSync {
    dev_t device;
    int error; // of its sync: 0, or the system's error number
};

} // namespace

ReplacementBatch::ReplacementBatch() = default;

ReplacementBatch::~ReplacementBatch()
{
    if (committer_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            waiting_.clear();
            finishing_ = true;
        }
        changed_.notify_all();
        committer_.join();
    }
}

void ReplacementBatch::add(std::unique_ptr<ReplacementFile> file, Outcome outcome)
{
    // The disk writes this file while the jobs make the next covers: the
    // group's sync then mostly finds its bytes written already, and its
    // renames have no pages of the replaced files left to free.
    file->startWritingBack();
    file->dropReplacedPages();
    std::unique_lock lock(mutex_);
    if (!committer_.joinable() && !committerFailed_) {
        try {
            committer_ = std::thread([this] { commitGroups(); });
        } catch (const std::system_error&) {
            committerFailed_ = true; // the adding threads commit instead
        }
    }
    while (waiting_.size() >= size_t(LargestGroup)) {
        if (committer_.joinable()) {
            changed_.wait(lock);
            continue;
        }
        std::vector<Waiting> group;
        group.swap(waiting_);
        lock.unlock();
        commit(group);
        lock.lock();
    }
    waiting_.push_back({std::move(file), std::move(outcome)});
    lock.unlock();
    changed_.notify_all();
}

void ReplacementBatch::finish()
{
    {
        const std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    changed_.notify_all();
    if (committer_.joinable())
        committer_.join();
    commit(waiting_);
}

void ReplacementBatch::commitGroups()
{
    for (;;) {
        std::vector<Waiting> group;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock,
                          [&] { return finishing_ || waiting_.size() >= size_t(SmallestGroup); });
            if (waiting_.empty())
                return;
            group.swap(waiting_);
        }
        changed_.notify_all();
        commit(group);
    }
}

void ReplacementBatch::commit(std::vector<Waiting>& group)
{
    // One sync for each file system the group's files are on; a file whose
    // file system cannot be told is synced on its own.
    std::vector<FileSystemSync> syncs;
    std::vector<int> syncErrors(group.size(), 0);
    for (size_t i = 0; i < group.size(); ++i) {
        const int fd = group[i].file->descriptor();
        struct stat status {};
        if (::fstat(fd, &status) != 0) {
            syncErrors[i] =
                retriedWhileInterrupted([&] { return ::fsync(fd); }) != 0 && errno != EINVAL ? errno
                                                                                             : 0;
            continue;
        }
        auto synced = std::find_if(syncs.begin(), syncs.end(), [&](const FileSystemSync& s) {
            return s.device == status.st_dev;
        });
        if (synced == syncs.end()) {
            // A file system that cannot sync (EINVAL) has nothing to lose here.
            const int error =
                retriedWhileInterrupted([&] { return ::syncfs(fd); }) != 0 && errno != EINVAL
                    ? errno
                    : 0;
            synced = syncs.insert(syncs.end(), {status.st_dev, error});
        }
        syncErrors[i] = synced->error;
    }
    for (size_t i = 0; i < group.size(); ++i) {
        ReplacementFile& file = *group[i].file;
        // Named and told in one window: a run ended by a signal counts the
        // file either way, never named but untold.
        const NamingWindow naming;
        const std::optional<QString> failure = outcomeOf([&] {
            if (syncErrors[i] != 0)
                failToWrite(file.path(), syncErrors[i]);
            file.takeName();
        });
        group[i].file.reset(); // a hidden file that took no name goes at once
        group[i].outcome(failure);
    }
    group.clear();
}

} // namespace quill
