/*
 * Describes a file's contents as a size and a lower-case hex SHA-256 digest, taken from a regular
 * file on disk or from bytes in memory. It also converts that pair to and from the text "<size>
 * <hash>", e.g. a 5-byte file gives "5 " followed by 64 hex digits.
 */
#include "tools/setup/file_content.h"

#include <QCryptographicHash>
#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace setup {

namespace {

constexpr std::size_t kHashDigits = 64;

bool HexDigits(const std::string& text) {
    return text.size() == kHashDigits &&
           text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

std::optional<FileContent> RegularFileContent(const std::string& path) {
    // O_NOFOLLOW makes the open fail on a link and O_NONBLOCK keeps a FIFO from blocking it; the
    // regular-file test then runs on this same descriptor.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<FileContent> content;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        char buffer[1 << 16];
        std::uint64_t size = 0;
        ssize_t got;
        while ((got = read(fd, buffer, sizeof buffer)) > 0) {
            hash.addData(QByteArrayView(buffer, got));
            size += static_cast<std::uint64_t>(got);
        }
        // Only a clean end of file (read returning 0) gives content; a read error leaves nothing.
        if (got == 0) content = FileContent{size, hash.result().toHex().toStdString()};
    }
    close(fd);
    return content;
}

FileContent ContentOf(std::string_view bytes) {
    const QByteArray hash = QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), QCryptographicHash::Sha256);
    return FileContent{bytes.size(), hash.toHex().toStdString()};
}

std::string ContentText(const FileContent& content) { return std::to_string(content.size) + " " + content.sha256; }

std::optional<FileContent> ParseContentText(const std::string& text) {
    const std::size_t blank = text.find(' ');
    // A missing blank, or one at the start, leaves no size before it.
    if (blank == std::string::npos || blank == 0) return std::nullopt;
    FileContent content;
    const auto [end, error] = std::from_chars(text.data(), text.data() + blank, content.size);
    // The digits must fill the whole size field and fit in 64 bits, so "12x <hash>" or an
    // overflowing number gives nothing.
    if (error != std::errc() || end != text.data() + blank) return std::nullopt;
    content.sha256 = text.substr(blank + 1);
    // Upper-case digits or any length other than 64 are refused.
    if (!HexDigits(content.sha256)) return std::nullopt;
    return content;
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace setup
