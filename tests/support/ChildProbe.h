#pragma once

#include <QtGlobal>
#include <functional>
#include <string>

namespace quill::test {

// What a piece of work did in a child process of its own.
struct ChildReport {
    bool finished = false;      // the child ran to its end; false when it died or ran out of time
    std::string outcome;        // what the work returned, or how the child ended
    qint64 peakGrowthBytes = 0; // how far the child's peak resident memory rose
};

// Runs `work` in a forked child, so that a crash is reported instead of
// ending the test program, whatever the work changes about its process
// (user, limits) stays there, and a child's peak memory is its own: it starts
// from the parent's memory in use at the fork, not from the parent's peak.
// A child still running after `timeoutMs` is killed and reported as such.
ChildReport runInChild(const std::function<std::string()>& work, int timeoutMs = 600000);

} // namespace quill::test
