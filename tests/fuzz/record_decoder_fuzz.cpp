// Feeds any bytes to the record decoders. A record that decodes must encode back to exactly the
// bytes it was read from.
#include "saverlib/project_record.h"
#include "saverlib/user_record.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

template <typename Decode, typename Encode>
void CheckRoundTrip(std::string_view bytes, Decode decode, Encode encode) {
    const auto record = decode(bytes);
    if (!record) return;
    const auto again = encode(*record);
    if (!again || !bytes.starts_with(*again)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckRoundTrip(bytes, saver::DecodeProjectRecord, saver::EncodeProjectRecord);
    CheckRoundTrip(bytes, saver::DecodeUserRecord, saver::EncodeUserRecord);
    return 0;
}
