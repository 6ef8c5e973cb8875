#pragma once
#include <string>

namespace testsupport {

// A fresh folder that is removed with the object. While it lives, the Windows folder of the
// layer points at its "windows" subfolder (created on first use, as on a real system).
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    // path_ + "/" + name
    std::string File(const std::string& name) const;
    std::string WindowsFolder() const { return File("windows"); }

    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    std::string path_;
    std::string savedWindowsFolder_;
    bool hadWindowsFolder_ = false;
};

}  // namespace testsupport
