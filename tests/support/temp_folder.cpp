/*
 * Creates a unique folder under the system temp directory and, for the object's lifetime, points
 * the Windows-folder environment variable at its windows subfolder. The destructor restores the
 * earlier value, or unsets the variable if there was none, and deletes the whole tree. File, Write
 * and Read resolve names against the folder.
 */
#include "tests/support/temp_folder.h"

#include "platform/files/windows_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace testsupport {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glowmar-test-XXXXXX").string();
    // mkdtemp fills in the XXXXXX in place, so pattern must be writable; it throws before the
    // variable is touched, and no destructor runs.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (const char* old = std::getenv(platform::kWindowsFolderVariable)) {
        hadWindowsFolder_ = true;
        savedWindowsFolder_ = old;
    }
    setenv(platform::kWindowsFolderVariable, WindowsFolder().c_str(), 1);
}

TempFolder::~TempFolder() {
    if (hadWindowsFolder_)
        setenv(platform::kWindowsFolderVariable, savedWindowsFolder_.c_str(), 1);
    else
        unsetenv(platform::kWindowsFolderVariable);
    // Removal errors are swallowed so the destructor cannot throw.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::File(const std::string& name) const { return path_ + "/" + name; }

void TempFolder::Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path target = File(name);
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string TempFolder::Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testsupport
