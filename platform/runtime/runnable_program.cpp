#include "platform/runtime/runnable_program.h"

#include <algorithm>
#include <cstdint>
#include <elf.h>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

struct ElfKind {
    unsigned char elfClass = 0;
    std::uint16_t type = 0;
    std::uint16_t machine = 0;
};

// The first bytes of a file, as many as it has up to count.
std::string Head(const std::string& path, std::size_t count) {
    std::ifstream file(path, std::ios::binary);
    std::string bytes(count, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(file.gcount(), 0)));
    return bytes;
}

// Class, type and machine of an ELF file; e_type and e_machine follow e_ident in both classes.
std::optional<ElfKind> ReadElfKind(const std::string& path) {
    const std::string head = Head(path, EI_NIDENT + 4);
    if (head.size() < EI_NIDENT + 4 || head.compare(0, SELFMAG, ELFMAG) != 0) return std::nullopt;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint16_t>(static_cast<unsigned char>(head[i])); };
    const bool little = head[EI_DATA] == ELFDATA2LSB;
    const auto half = [&](std::size_t i) {
        return static_cast<std::uint16_t>(little ? byte(i) | byte(i + 1) << 8 : byte(i) << 8 | byte(i + 1));
    };
    return ElfKind{static_cast<unsigned char>(head[EI_CLASS]), half(EI_NIDENT), half(EI_NIDENT + 2)};
}

}  // namespace

ProgramCheck CheckRunnableProgram(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return ProgramCheck::NotAFile;
    // X_OK holds for root whenever any run bit is set, as the kernel decides.
    if (::access(path.c_str(), X_OK) != 0) return ProgramCheck::NotPermitted;
    if (Head(path, 2) == "#!") return ProgramCheck::Runnable;
    const std::optional<ElfKind> kind = ReadElfKind(path);
    if (!kind || (kind->type != ET_EXEC && kind->type != ET_DYN)) return ProgramCheck::NotAProgram;
    const std::optional<ElfKind> ours = ReadElfKind("/proc/self/exe");
    if (ours && (kind->elfClass != ours->elfClass || kind->machine != ours->machine)) return ProgramCheck::OtherMachine;
    return ProgramCheck::Runnable;
}

}  // namespace platform
