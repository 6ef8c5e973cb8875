#pragma once
// Many edits of one profile file as one rewrite: the file is read once, each edit is made in
// memory with exactly the rules of the one-key writes of profile_file (names matched without
// regard to case and blanks, the first match wins, every other line kept byte for byte, CR, LF
// and NUL refused), and Commit replaces the file once, atomically. Lines are indexed by section
// and key, so an edit costs the same in a file of ten keys as in one of thousands.
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

namespace platform {

class ProfileBatch {
public:
    // Reads file (a bare name is looked up in the Windows folder; names match without regard to
    // case). A missing file starts empty.
    explicit ProfileBatch(const std::string& file);
    // The same edits on bytes already in memory, with no file behind them.
    static ProfileBatch FromBytes(std::string_view bytes);

    // As WriteProfileString, DeleteProfileKey and DeleteProfileSection; false, and nothing
    // changed, for an entry IsWritableProfileEntry refuses or a file that could not be read.
    bool Write(std::string_view section, std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view section, std::string_view key);
    bool DeleteSection(std::string_view section);

    // As ReadProfileString on the bytes as the edits so far leave them, without reading the file
    // again: many keys of one file for the cost of one read.
    std::string Read(std::string_view section, std::string_view key, std::size_t bufferSize) const;

    // The bytes as the edits so far leave them.
    std::string Bytes() const;
    // Replaces the file once when the edits changed it; false when it could not be read or written.
    bool Commit();

private:
    struct Line {
        std::string raw;  // with its line ending
    };
    // A header line with the lines up to the next header; block 0 holds the lines before the
    // first header and has none.
    struct Block {
        std::vector<Line> lines;
        std::unordered_map<std::string, std::size_t> firstKey;  // lower-cased name -> line index
        std::size_t keyInsertAt = 1;                            // past the last key line, or the header
        bool removed = false;
    };

    ProfileBatch() = default;
    void Parse(std::string_view bytes);
    void IndexBlock(Block& block) const;
    Block* FindBlock(std::string_view section);
    const Block* FindBlock(std::string_view section) const;
    std::string_view LineEnding() const;
    // The last line of the bytes, when it lacks its ending, gets the file's one.
    void EndLastLine();

    std::string path_;
    bool readable_ = true;
    std::string original_;
    mode_t permissions_ = 0600;
    std::string byteOrderMark_;
    std::vector<Block> blocks_;
    std::unordered_map<std::string, std::vector<std::size_t>> headers_;  // lower-cased name -> blocks in order
};

}  // namespace platform
