/*
 * Holds a profile file as blocks of raw lines, one per section header plus block 0 for the lines
 * before the first header, so an edit replaces, inserts or drops single lines and Bytes joins
 * everything else back unchanged. headers_ lists every block of a lower-cased section name in file
 * order, and each block's firstKey maps a key to its first line; FindBlock takes the first block
 * not removed, keeping the first-match rule of profile_document. Parse builds both indexes once,
 * Write and DeleteKey keep the edited block's index current, and Commit writes only when Bytes
 * differs from what was read or last committed.
 */
#include "platform/files/profile_batch.h"

#include "platform/files/file_names.h"
#include "platform/files/profile_document.h"
#include "platform/files/whole_file.h"
#include "platform/runtime/ascii_case.h"

#include <utility>

namespace platform {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Trimmed of blanks and lowered in ASCII: the form under which both indexes store and look up
// names.
std::string LoweredName(std::string_view name) { return AsciiLowerCase(TrimmedProfileText(name)); }

// Adds nothing when raw is empty or ends in LF; after a lone CR, only the LF of a CRLF style.
void EndLine(std::string& raw, std::string_view ending) { raw.append(ProfileLineCompletion(raw, ending)); }

}  // namespace

// Any state but Unreadable parses the bytes read; Unreadable leaves readable_ false, so every edit
// and Commit return false.
ProfileBatch::ProfileBatch(const std::string& file) : path_(ResolveFileName(file)) {
    WholeFile current = ReadWholeFile(path_);
    readable_ = current.state != WholeFile::State::Unreadable;
    permissions_ = current.permissions;
    original_ = std::move(current.bytes);
    if (readable_) Parse(original_);
}

// path_ stays empty, so Commit on such a batch returns false while Bytes still gives the edits.
ProfileBatch ProfileBatch::FromBytes(std::string_view bytes) {
    ProfileBatch batch;
    batch.original_ = std::string(bytes);
    batch.Parse(bytes);
    return batch;
}

// The BOM is kept apart and written back first by Bytes, so it never belongs to the first line.
void ProfileBatch::Parse(std::string_view bytes) {
    if (bytes.starts_with(kByteOrderMark)) {
        byteOrderMark_ = kByteOrderMark;
        bytes.remove_prefix(kByteOrderMark.size());
    }
    blocks_.emplace_back();
    while (!bytes.empty()) {
        const std::size_t end = ProfileLineEnd(bytes, 0);
        Line line{std::string(bytes.substr(0, end))};
        bytes.remove_prefix(end);
        const ProfileLineText text = ClassifyProfileLine(ProfileLineContent(line.raw));
        if (text.kind == ProfileLineKind::Header) {
            blocks_.emplace_back();
            headers_[LoweredName(text.name)].push_back(blocks_.size() - 1);
        }
        blocks_.back().lines.push_back(std::move(line));
    }
    // Block 0 has no header and is not indexed, so keys before the first header are never found,
    // as FindProfileEntry only looks after a header.
    for (std::size_t b = 1; b < blocks_.size(); ++b) IndexBlock(blocks_[b]);
}

void ProfileBatch::IndexBlock(Block& block) const {
    block.firstKey.clear();
    block.keyInsertAt = 1;
    for (std::size_t i = 1; i < block.lines.size(); ++i) {
        const ProfileLineText text = ClassifyProfileLine(ProfileLineContent(block.lines[i].raw));
        if (text.kind != ProfileLineKind::Key) continue;
        // try_emplace keeps the first line of a repeated name; a key line with an empty name still
        // moves keyInsertAt.
        if (!text.name.empty()) block.firstKey.try_emplace(LoweredName(text.name), i);
        block.keyInsertAt = i + 1;
    }
}

const ProfileBatch::Block* ProfileBatch::FindBlock(std::string_view section) const {
    const std::string name = LoweredName(section);
    // A blank section name matches nothing.
    if (name.empty()) return nullptr;
    const auto found = headers_.find(name);
    if (found == headers_.end()) return nullptr;
    // Deleted sections stay as empty, removed blocks, so a later header of the same name takes
    // over.
    for (std::size_t b : found->second)
        if (!blocks_[b].removed) return &blocks_[b];
    return nullptr;
}

ProfileBatch::Block* ProfileBatch::FindBlock(std::string_view section) {
    return const_cast<Block*>(std::as_const(*this).FindBlock(section));
}

std::string ProfileBatch::Read(std::string_view section, std::string_view key, std::size_t bufferSize) const {
    // bufferSize leaves room for a terminator: at most bufferSize - 1 bytes come back, and 0 or 1
    // gives nothing.
    if (bufferSize <= 1) return {};
    const Block* block = FindBlock(section);
    if (!block) return {};
    const auto found = block->firstKey.find(LoweredName(key));
    if (found == block->firstKey.end()) return {};
    const ProfileLineText text = ClassifyProfileLine(ProfileLineContent(block->lines[found->second].raw));
    return std::string(CutProfileValue(ProfileValueOf(text.rest), bufferSize - 1));
}

// The style of the first line in block order; a batch with no lines uses LF.
std::string_view ProfileBatch::LineEnding() const {
    for (const Block& block : blocks_)
        if (!block.lines.empty()) return ProfileLineEnding(block.lines.front().raw);
    return "\n";
}

void ProfileBatch::EndLastLine() {
    const std::string_view ending = LineEnding();
    // Skips empty blocks, such as removed sections, to reach the last line in file order.
    for (auto block = blocks_.rbegin(); block != blocks_.rend(); ++block) {
        if (block->lines.empty()) continue;
        EndLine(block->lines.back().raw, ending);
        return;
    }
    // Nothing but a byte order mark: the new lines start on a line of their own.
    if (!byteOrderMark_.empty()) blocks_.front().lines.push_back(Line{std::string(ending)});
}

// The key is trimmed but the value is taken as given, blanks included.
bool ProfileBatch::Write(std::string_view section, std::string_view key, std::string_view value) {
    if (!readable_ || !IsWritableProfileEntry(section, key, value)) return false;
    const std::string_view ending = LineEnding();
    std::string keyLine;
    keyLine.append(TrimmedProfileText(key)).append("=").append(value);
    Block* block = FindBlock(section);
    // A missing section is appended as a new block holding its header and key, both indexed at
    // once.
    if (!block) {
        EndLastLine();
        Block added;
        added.lines.push_back(Line{"[" + std::string(TrimmedProfileText(section)) + "]" + std::string(ending)});
        added.lines.push_back(Line{keyLine + std::string(ending)});
        added.firstKey.emplace(LoweredName(key), 1);
        added.keyInsertAt = 2;
        blocks_.push_back(std::move(added));
        headers_[LoweredName(section)].push_back(blocks_.size() - 1);
        return true;
    }
    const auto found = block->firstKey.find(LoweredName(key));
    if (found != block->firstKey.end()) {
        std::string& raw = block->lines[found->second].raw;
        // Only the content is replaced; the rest of raw is the old line's ending, or nothing at
        // the end of the file.
        raw = keyLine + raw.substr(ProfileLineContent(raw).size());
        return true;
    }
    // keyInsertAt - 1 is the last key line or the header; it lacks an ending only as the file's
    // last line.
    std::string& before = block->lines[block->keyInsertAt - 1].raw;
    EndLine(before, ending);
    // Only lines that are no keys follow the insertion point, so no indexed line moves.
    block->lines.insert(block->lines.begin() + static_cast<std::ptrdiff_t>(block->keyInsertAt), Line{keyLine + std::string(ending)});
    block->firstKey.emplace(LoweredName(key), block->keyInsertAt);
    ++block->keyInsertAt;
    return true;
}

bool ProfileBatch::DeleteKey(std::string_view section, std::string_view key) {
    if (!readable_) return false;
    Block* block = FindBlock(section);
    if (!block) return true;
    const auto found = block->firstKey.find(LoweredName(key));
    if (found == block->firstKey.end()) return true;
    // Erasing shifts every later index, so the block is indexed again; a second line with the same
    // key then becomes the match.
    block->lines.erase(block->lines.begin() + static_cast<std::ptrdiff_t>(found->second));
    IndexBlock(*block);
    return true;
}

bool ProfileBatch::DeleteSection(std::string_view section) {
    if (!readable_) return false;
    Block* block = FindBlock(section);
    if (!block) return true;
    // Emptied but left in blocks_, so the block numbers held in headers_ stay valid.
    block->removed = true;
    block->lines.clear();
    block->firstKey.clear();
    return true;
}

std::string ProfileBatch::Bytes() const {
    std::string bytes = byteOrderMark_;
    for (const Block& block : blocks_)
        for (const Line& line : block.lines) bytes.append(line.raw);
    return bytes;
}

bool ProfileBatch::Commit() {
    if (!readable_ || path_.empty()) return false;
    std::string bytes = Bytes();
    // No write when the bytes come out as read, even after edits that cancel out.
    if (bytes == original_) return true;
    // original_ is kept on failure, so a later Commit tries again.
    if (!ReplaceFileAtomically(path_, bytes, permissions_)) return false;
    original_ = std::move(bytes);
    return true;
}

}  // namespace platform
