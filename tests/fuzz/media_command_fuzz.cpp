// Feeds any text to the multimedia command parser: the file of an open command is a part of the
// text, never something made up from it.
#include "platform/media/media_commands.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::AsText(data, size);
    const platform::ParsedMediaCommand parsed = platform::ParseMediaCommand(text);
    if (parsed.error == platform::kMediaOk && parsed.command.verb == platform::MediaVerb::Open &&
        text.find(parsed.command.file) == std::string_view::npos)
        std::abort();
    if (parsed.error == platform::kMediaOk && parsed.command.alias.empty()) std::abort();
    return 0;
}
