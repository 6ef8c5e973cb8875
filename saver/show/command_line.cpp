#include "saver/show/command_line.h"

#include <QString>

namespace show {

namespace {

QString Lowered(std::string_view line) { return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())).toLower(); }

}  // namespace

SaverMode ModeOfCommandLine(std::string_view line) {
    const QString cmd = Lowered(line);
    const QString switchText = cmd.left(2).toUpper();
    if (switchText == QLatin1String("/P")) return SaverMode::Preview;
    if (switchText == QLatin1String("/A")) return SaverMode::ChangePassword;
    if (cmd.left(3) == QLatin1String("/3w")) return SaverMode::OpenAddress;
    if (cmd.isEmpty() || cmd == QLatin1String("/s")) return SaverMode::Show;
    return SaverMode::Configure;
}

std::string AddressOfCommandLine(std::string_view line) {
    return line.size() > 4 ? std::string(line.substr(4)) : std::string();
}

std::string JoinCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return line;
}

std::string TrimBlanks(std::string_view line) {
    const auto first = line.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return std::string(line.substr(first, line.find_last_not_of(' ') - first + 1));
}

}  // namespace show
