#pragma once
// The encoding of the record files: a text is a 16-bit little-endian byte count and its bytes, an
// Integer 2 bytes little-endian; fields follow each other with no header and no padding.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace saver {

// Reads fields from the front of the bytes. A field that does not fit in the bytes left fails the
// reader: it and every later field read empty, and Complete() turns false.
class RecordReader {
public:
    // The reader keeps a view: the bytes must outlive it, so a temporary string is refused.
    explicit RecordReader(std::string_view bytes) : rest_(bytes) {}
    explicit RecordReader(std::string&&) = delete;

    void Text(std::string& text);
    void Integer(std::int16_t& value);
    bool Complete() const { return complete_; }

private:
    // The next count bytes, or empty and failed when fewer are left.
    std::string_view Take(std::size_t count);

    std::string_view rest_;
    bool complete_ = true;
};

// Appends fields to its bytes. A text longer than a 16-bit count can say fails the writer.
class RecordWriter {
public:
    void Text(std::string_view text);
    void Integer(std::int16_t value);
    bool Complete() const { return complete_; }
    const std::string& Bytes() const { return bytes_; }

private:
    void Append16(std::uint16_t value);

    std::string bytes_;
    bool complete_ = true;
};

// A layout is a callable (record, fields) that names the record's fields in file order, once for
// reading and once for writing.
template <typename Record, typename Layout>
std::optional<Record> DecodeRecord(std::string_view bytes, Layout layout) {
    Record record;
    RecordReader reader(bytes);
    layout(record, reader);
    if (!reader.Complete()) return std::nullopt;
    return record;
}

template <typename Record, typename Layout>
std::optional<std::string> EncodeRecord(const Record& record, Layout layout) {
    RecordWriter writer;
    layout(record, writer);
    if (!writer.Complete()) return std::nullopt;
    return writer.Bytes();
}

}  // namespace saver
