/*
 * Reads and writes record fields. The reader takes counted texts and 16-bit numbers off the front
 * of a view, and the writer appends them. Either one sets a sticky failure flag that its caller
 * checks once, at the end.
 */
#include "saverlib/record_codec.h"

#include <limits>

namespace saver {

namespace {

std::uint16_t Little16(std::string_view two) {
    // Low byte first: bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(two[0]) | static_cast<unsigned char>(two[1]) << 8);
}

}  // namespace

std::string_view RecordReader::Take(std::size_t count) {
    if (!complete_ || count > rest_.size()) {
        complete_ = false;
        return {};
    }
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(count);
    return taken;
}

void RecordReader::Text(std::string& text) {
    text.clear();
    const std::string_view count = Take(2);
    // A missing count stops here. A count larger than the bytes left fails in the second Take,
    // leaving text empty.
    if (!complete_) return;
    text = Take(Little16(count));
}

void RecordReader::Integer(std::int16_t& value) {
    const std::string_view bytes = Take(2);
    value = complete_ ? static_cast<std::int16_t>(Little16(bytes)) : 0;
}

void RecordWriter::Append16(std::uint16_t value) {
    bytes_.push_back(static_cast<char>(value & 0xFF));
    bytes_.push_back(static_cast<char>(value >> 8));
}

void RecordWriter::Text(std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint16_t>::max()) {
        complete_ = false;
        return;
    }
    Append16(static_cast<std::uint16_t>(text.size()));
    bytes_.append(text);
}

// A negative value is stored as its 16-bit pattern, so -1 writes two 0xFF bytes and reads back as
// -1.
void RecordWriter::Integer(std::int16_t value) { Append16(static_cast<std::uint16_t>(value)); }

}  // namespace saver
