#include "wizard/core/copy_ahead.h"

#include <algorithm>

namespace wizard {

namespace {

// Creating files in one folder takes its lock in turn: more threads than this only wait.
constexpr unsigned kCopyThreads = 4;

}  // namespace

CopyAhead::CopyAhead(const std::vector<PackageFile>& files, const std::string& buildDir)
    : files_(files), buildDir_(buildDir), limit_(std::min(files.size(), kAhead)), outcomes_(files.size()) {
    for (unsigned i = 0; i < kCopyThreads; ++i) workers_.emplace_back([this] { Work(); });
}

CopyAhead::~CopyAhead() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workReady_.notify_all();
    workers_.clear();  // joins
}

platform::CopyOutcome CopyAhead::Outcome(std::size_t index) {
    std::unique_lock lock(mutex_);
    // The limit moves in half windows: the copies are woken once per kAhead / 2 files, not per file.
    if (limit_ < files_.size() && limit_ - std::min(limit_, index) <= kAhead / 2) {
        limit_ = std::min(files_.size(), index + 1 + kAhead);
        workReady_.notify_all();
    }
    if (!outcomes_[index]) {
        awaited_ = index;
        copied_.wait(lock, [&] { return outcomes_[index].has_value(); });
        awaited_.reset();
    }
    return *outcomes_[index];
}

void CopyAhead::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        workReady_.wait(lock, [&] { return stopping_ || next_ < limit_ || next_ >= files_.size(); });
        if (stopping_ || next_ >= files_.size()) return;
        const std::size_t index = next_++;
        lock.unlock();
        const PackageFile& file = files_[index];
        const platform::CopyOutcome outcome = platform::CopyWholeFile(file.folder + file.name, buildDir_ + file.target, kPackageReadBits);
        lock.lock();
        outcomes_[index] = outcome;
        if (awaited_ == index) copied_.notify_one();
    }
}

}  // namespace wizard
