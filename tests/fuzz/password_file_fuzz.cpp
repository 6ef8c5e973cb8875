// Feeds any bytes as the screen-saver password file: only a whole hash counts as a password.
#include "platform/files/screen_saver_password.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file = fuzz::WindowsFolder() + "/scrsave.pwd";
    const std::string_view bytes = fuzz::AsText(data, size);
    fuzz::WriteFile(file, bytes);
    if (platform::ScreenSaverPasswordIsSet() && !bytes.starts_with("$y$")) std::abort();
    return 0;
}
