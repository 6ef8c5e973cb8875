// Feeds any text to the number parsers: a number they take is in range and reads back the same
// from the text the system writes for it.
#include "platform/runtime/number_text.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    if (const std::optional<std::int16_t> value = platform::TextToInteger(text);
        value && platform::TextToInteger(platform::NumberText(*value)) != value)
        std::abort();
    if (const std::optional<std::int32_t> value = platform::TextToLong(text);
        value && platform::TextToLong(platform::NumberText(static_cast<std::int64_t>(*value))) != value)
        std::abort();
    platform::LeadingNumber(text);
    return 0;
}
