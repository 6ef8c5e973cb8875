#pragma once
// A step's copies, run ahead of it on a few threads: a folder of thousands of small pictures is
// copied in a fraction of the time one copy after another takes.
#include "platform/files/file_copy.h"
#include "wizard/core/package_files.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace wizard {

class CopyAhead {
public:
    // Each file of files into buildDir under its target name; both must outlive this.
    CopyAhead(const std::vector<PackageFile>& files, const std::string& buildDir);
    // Lets no copy start any more and waits for the ones under way: nothing is written after.
    ~CopyAhead();
    CopyAhead(const CopyAhead&) = delete;
    CopyAhead& operator=(const CopyAhead&) = delete;

    // The outcome of files[index]'s copy, once it is done. The copies run at most kAhead files
    // beyond the one last asked for, so that a step that stops leaves few files behind it.
    platform::CopyOutcome Outcome(std::size_t index);

    static constexpr std::size_t kAhead = 64;

private:
    void Work();

    const std::vector<PackageFile>& files_;
    const std::string& buildDir_;
    std::mutex mutex_;
    std::condition_variable workReady_;  // for the copies: files below the limit, or the end
    std::condition_variable copied_;     // for the step: the file it waits for is done
    std::size_t next_ = 0;               // the next file a copy takes
    std::size_t limit_ = 0;              // copies take files below this
    std::optional<std::size_t> awaited_;  // the file the step waits for
    bool stopping_ = false;
    std::vector<std::optional<platform::CopyOutcome>> outcomes_;
    std::vector<std::jthread> workers_;
};

}  // namespace wizard
