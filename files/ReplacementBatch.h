#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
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
class ReplacementBatch {
public:
    // How a handed-over file ended: no message when it took its name, else
    // the message of its failure, the same as writeFileSafely's. A failed
    // sync fails every file it was to make durable, with msg::cannotWriteFile,
    // and their targets keep their earlier bytes.
    using Outcome = std::function<void(const std::optional<QString>& failure)>;

    // Each waiting file holds a descriptor: a group is committed once it
    // holds this many.
    static constexpr int DefaultGroupSize = 64;

    explicit ReplacementBatch(int groupSize = DefaultGroupSize);
    // Files still waiting are dropped unnamed, their targets as they were and
    // their outcomes untold: call finish() first.
    ~ReplacementBatch();
    ReplacementBatch(const ReplacementBatch&) = delete;
    ReplacementBatch& operator=(const ReplacementBatch&) = delete;

    // Takes a file whose bytes are all written, with what to tell when it
    // ends. A full group is committed on the calling thread, which waits
    // for it; a thread that fills a group while another is being committed
    // waits for that one first, so that at most about two groups (and one
    // file per thread) hold descriptors at a time.
    void add(std::unique_ptr<ReplacementFile> file, Outcome outcome);

    // Commits the files that wait, on the calling thread.
    void finish();

private:
    struct Waiting {
        std::unique_ptr<ReplacementFile> file;
        Outcome outcome;
    };

    void commit();

    const size_t groupSize_;
    std::mutex waitingMutex_;
    std::vector<Waiting> waiting_;
    std::mutex commitMutex_; // one group is committed at a time
};

} // namespace quill
