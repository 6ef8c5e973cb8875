#pragma once
// A recorder in place of the desktop's opener: while it lives, "xdg-open" found in PATH writes
// its arguments, one a line, into a file of the temporary folder.
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace testsupport {

class OpenerRecorder {
public:
    explicit OpenerRecorder(const TempFolder& folder)
        : folder_(folder), savedPath_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        folder_.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"" + folder_.File("opened.txt") + "\"\n");
        chmod(folder_.File("bin/xdg-open").c_str(), 0755);
        setenv("PATH", (folder_.File("bin") + ":" + savedPath_).c_str(), 1);
    }
    ~OpenerRecorder() { setenv("PATH", savedPath_.c_str(), 1); }
    OpenerRecorder(const OpenerRecorder&) = delete;
    OpenerRecorder& operator=(const OpenerRecorder&) = delete;

    // What the opener was given so far.
    std::string Opened() const { return folder_.Read("opened.txt"); }

private:
    const TempFolder& folder_;
    std::string savedPath_;
};

}  // namespace testsupport
