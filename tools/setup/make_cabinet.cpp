// A tool of the build: writes a cabinet (a zip archive) from files, each under the name given.
//   make_cabinet OUTPUT.cab [NAME=SOURCE]...
#include "platform/files/zip_archive.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    // Without an output name the tool exits with 2, the usage status.
    if (argc < 2) {
        std::cerr << "usage: make_cabinet OUTPUT.cab [NAME=SOURCE]...\n";
        return 2;
    }
    const std::string output = argv[1];
    std::optional<platform::ZipWriter> cabinet = platform::ZipWriter::Create(output);
    if (!cabinet) {
        std::cerr << "make_cabinet: cannot create " << output << "\n";
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        const std::string entry = argv[i];
        // Splits at the first '=', so a source path may contain '=' but an entry name cannot.
        const std::size_t equals = entry.find('=');
        if (equals == std::string::npos || !cabinet->AddFile(entry.substr(0, equals), entry.substr(equals + 1), 9)) {
            std::cerr << "make_cabinet: " << (equals == std::string::npos ? "not NAME=SOURCE: " + entry : cabinet->Error()) << "\n";
            // The writer is released before the partial output is deleted, so no broken cabinet is
            // left behind.
            cabinet.reset();
            std::remove(output.c_str());
            return 1;
        }
    }
    if (!cabinet->Close()) {
        std::cerr << "make_cabinet: " << cabinet->Error() << "\n";
        std::remove(output.c_str());
        return 1;
    }
    return 0;
}
