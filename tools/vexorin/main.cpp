// vexorin: the download program the engine starts for a web update. It is started as
//   vexorin wEBxFER <address> <image folder>
// brings the pictures and clips that the address's imglist.dat names into the image folder and
// then deletes the folder's hold.dat, for which the engine waits.
#include "folder_names.h"
#include "update_run.h"
#include "update_source.h"

#include <curl/curl.h>

#include <csignal>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view kCommandWord = "wEBxFER";
constexpr std::string_view kMarkerName = "hold.dat";

enum ExitCode { kListFetched = 0, kListNotFetched = 1, kBadCommandLine = 2 };

}  // namespace

int main(int argc, char* argv[]) {
    namespace fs = std::filesystem;
    // A command line the engine would not give, an address that is not http or https, or a folder
    // that is not there: nothing is touched, not even the marker.
    if (argc != 4 || argv[1] != kCommandWord) return kBadCommandLine;
    const auto source = vexorin::UpdateSource::FromAddress(argv[2]);
    const fs::path folder = argv[3];
    std::error_code error;
    if (!source || !fs::is_directory(folder, error)) return kBadCommandLine;

    std::signal(SIGPIPE, SIG_IGN);
    const bool listFetched = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK && vexorin::RunUpdate(*source, folder);
    fs::remove(vexorin::FolderEntryFor(folder, kMarkerName), error);
    return listFetched ? kListFetched : kListNotFetched;
}
