// vexorin: the download program the engine starts for a web update. It is started as
//   vexorin wEBxFER <address> <image folder>
// brings the pictures and clips that the address's imglist.dat names into the image folder and
// then deletes the folder's hold.dat, for which the engine waits. A run that did not bring every
// listed file, or was answered with something other than a list, first leaves hold.err beside it,
// so the engine does not count the update as done. A list whose files the disk has no room for is
// not fetched at all: hold.err then holds the one line that says so, also on standard error.
#include "folder_names.h"
#include "part_file.h"
#include "update_run.h"
#include "update_source.h"

#include <curl/curl.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view kCommandWord = "wEBxFER";
constexpr std::string_view kMarkerName = "hold.dat";
constexpr std::string_view kFailureMarkerName = "hold.err";

enum ExitCode { kComplete = 0, kListNotFetched = 1, kBadCommandLine = 2, kFilesMissing = 3, kListNotValid = 4, kNoRoom = 5 };

// The engine ends a run that takes too long with SIGTERM: the half-written file goes with it.
void EndOnSignal(int signalNumber) {
    vexorin::RemoveActivePartFile();
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

void EndOnTerminationRequests() {
    struct sigaction action {};
    action.sa_handler = EndOnSignal;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) sigaction(signalNumber, &action, nullptr);
}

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

    EndOnTerminationRequests();
    std::signal(SIGPIPE, SIG_IGN);
    vexorin::RemoveStalePartFiles(folder);
    const vexorin::UpdateReport report = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK
                                             ? vexorin::RunUpdate(*source, folder)
                                             : vexorin::UpdateReport{vexorin::UpdateOutcome::ListNotFetched, {}};
    const vexorin::UpdateOutcome outcome = report.outcome;
    const fs::path failureMarker = vexorin::FolderEntryFor(folder, kFailureMarkerName);
    if (outcome == vexorin::UpdateOutcome::Complete) {
        fs::remove(failureMarker, error);
    } else if (report.problem.empty()) {
        std::ofstream(failureMarker, std::ios::app).close();
    } else {
        std::ofstream(failureMarker, std::ios::trunc) << report.problem << '\n';
        std::cerr << "vexorin: " << report.problem << '\n';
    }
    fs::remove(vexorin::FolderEntryFor(folder, kMarkerName), error);
    switch (outcome) {
    case vexorin::UpdateOutcome::Complete: return kComplete;
    case vexorin::UpdateOutcome::ListNotFetched: return kListNotFetched;
    case vexorin::UpdateOutcome::ListNotValid: return kListNotValid;
    case vexorin::UpdateOutcome::NoRoom: return kNoRoom;
    case vexorin::UpdateOutcome::FilesMissing: break;
    }
    return kFilesMissing;
}
