#pragma once

#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quill {

class ReplacementFile;

// Replacements written by several saves of one run, made durable together:
// the files of a group are synced with one call per file system (syncfs),
// and only after it does each take its name. A run that replaces many files
// so waits for the disk once per group instead of once per file, while every
// name still shows either its earlier bytes or the new ones, complete and
// durable. Until it takes its name a file is unnamed or a listed hidden file
// (ReplacementFile), so nothing of it outlives the process. Saves may hand
// files over from several threads at once.
//
// Groups are committed on a thread of the batch's own while the saves go on:
// the sync, and the renames that free the replaced files' blocks (slow on a
// disk that discards them), overlap the making of the next covers, and the
// run's end waits only for the last group.
class ReplacementBatch {
public:
    // How a handed-over file ended: no message when it took its name, else
    // the message of its failure, the same as writeFileSafely's. A failed
    // sync fails every file it was to make durable, with msg::cannotWriteFile,
    // and their targets keep their earlier bytes.
    using Outcome = std::function<void(const std::optional<QString>& failure)>;

    // A group is committed once this many files wait, and holds at most
    // the largest: each waiting file holds a descriptor.
    static constexpr int SmallestGroup = 8;
    static constexpr int LargestGroup = 64;

    ReplacementBatch();
    // Files still waiting are dropped unnamed, their targets as they were and
    // their outcomes untold: call finish() first.
    ~ReplacementBatch();
    ReplacementBatch(const ReplacementBatch&) = delete;
    ReplacementBatch& operator=(const ReplacementBatch&) = delete;

    // Takes a file whose bytes are all written, with what to tell when it
    // ends; the outcome is told on the batch's thread. While a largest group
    // waits, the caller waits for the committing thread to take it.
    void add(std::unique_ptr<ReplacementFile> file, Outcome outcome);

    // Commits every file handed over and returns once all are told.
    void finish();

private:
    struct Waiting {
        std::unique_ptr<ReplacementFile> file;
        Outcome outcome;
    };

    // Commits groups as they fill, until the batch finishes.
    void commitGroups();
    // Syncs the group's files, then gives each its name and tells its outcome.
    static void commit(std::vector<Waiting>& group);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Waiting> waiting_;
    bool finishing_ = false;
    std::thread committer_; // started by the first file
    bool committerFailed_ = false;
};

} // namespace quill
