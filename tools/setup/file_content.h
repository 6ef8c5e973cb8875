#pragma once
// What a file holds, as the install list records it: its size and SHA-256 hash, so a file the
// user changed since it was placed is told apart from the one placed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace setup {

struct FileContent {
    std::uint64_t size = 0;
    std::string sha256;  // 64 lower-case hex digits

    bool operator==(const FileContent&) const = default;
};

// The content of the regular file at path; nothing for a link, a folder or what cannot be read.
std::optional<FileContent> RegularFileContent(const std::string& path);

// The content of bytes as a file holding them.
FileContent ContentOf(std::string_view bytes);

// "<size> <hash>", and back; nothing for text of any other form.
std::string ContentText(const FileContent& content);
std::optional<FileContent> ParseContentText(const std::string& text);

// A regular file, not reached through a link as its last part.
bool IsRegularFile(const std::string& path);

}  // namespace setup
