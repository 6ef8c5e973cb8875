/*
 * Reads and edits profile files by resolving the file name, reading the whole file and handing its
 * bytes to the pure functions of the profile document. A read cuts the found value to fit the
 * caller's buffer. Every edit goes through RewriteProfile, which computes the new bytes and
 * replaces the file atomically, with its current permissions, only when they differ.
 */
#include "platform/files/profile_file.h"

#include "platform/files/file_names.h"
#include "platform/files/profile_document.h"
#include "platform/files/whole_file.h"

namespace platform {

namespace {

// Replaces the file with edit's result when that differs from what the file holds now.
template <class Edit>
bool RewriteProfile(const std::string& file, Edit edit) {
    const std::string path = ResolveFileName(file);
    const WholeFile current = ReadWholeFile(path);
    if (current.state == WholeFile::State::Unreadable) return false;
    const std::string edited = edit(std::string_view(current.bytes));
    // An edit that changes no byte returns true without writing, so the file is left untouched.
    if (edited == current.bytes) return true;
    ForgetResolvedName(file);
    return ReplaceFileAtomically(path, edited, current.permissions);
}

}  // namespace

std::string ReadProfileString(std::string_view section, std::string_view key, std::size_t bufferSize,
                              const std::string& file) {
    // A buffer of one byte holds only the terminator, so no value fits; for zero, bufferSize - 1
    // would wrap around.
    if (bufferSize <= 1) return {};
    const WholeFile current = ReadWholeFile(ResolveFileName(file));
    return std::string(CutProfileValue(FindProfileEntry(current.bytes, section, key).value, bufferSize - 1));
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value,
                        const std::string& file) {
    if (!IsWritableProfileEntry(section, key, value)) return false;
    return RewriteProfile(file, [&](std::string_view bytes) { return ProfileWithValue(bytes, section, key, value); });
}

bool DeleteProfileKey(std::string_view section, std::string_view key, const std::string& file) {
    return RewriteProfile(file, [&](std::string_view bytes) { return ProfileWithoutKey(bytes, section, key); });
}

bool DeleteProfileSection(std::string_view section, const std::string& file) {
    return RewriteProfile(file, [&](std::string_view bytes) { return ProfileWithoutSection(bytes, section); });
}

}  // namespace platform
