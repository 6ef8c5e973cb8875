/*
 * Questions and answers on text streams: Terminal writes each question to out and reads one line
 * from in, and failure notices go to the errors stream. The end of input counts as a cancel or a
 * no. The base class supplies two defaults: AskEach falls back to a plain Confirm, and
 * ChooseFolder builds the install question and hands it to AskFolder. DisplayAvailable reads the
 * environment to choose between a window dialog and this one.
 */
#include "tools/setup/user_dialog.h"

#include <cstdlib>
#include <istream>
#include <ostream>
#include <string_view>

namespace setup {

namespace {

class Terminal : public UserDialog {
public:
    Terminal(std::istream& in, std::ostream& out, std::ostream& errors) : in_(in), out_(out), errors_(errors) {}

    // Keeps asking until check returns an empty problem, and folder changes only then. For
    // example, if the user types /x and check says "cannot be written", the loop prints "/x:
    // cannot be written" and asks again.
    bool AskFolder(const FolderQuestion& question, std::string& folder, const FolderCheck& check) override {
        out_ << question.prompt << "\n  " << folder << "\n";
        while (true) {
            out_ << "Press Enter to " << question.action << " there, or type another folder: " << std::flush;
            std::string line;
            // At end of input, folder is left as it was given.
            if (!std::getline(in_, line)) return false;
            const std::string chosen = line.empty() ? folder : line;
            const std::string problem = check(chosen);
            if (problem.empty()) {
                folder = chosen;
                return true;
            }
            out_ << chosen << ": " << problem << "\n";
        }
    }

    bool Confirm(const std::string& question) override {
        out_ << question << " [y/N] " << std::flush;
        std::string line;
        // Only an exact "y", "Y" or "yes" counts as yes, so "YES" or " y" is a no.
        return std::getline(in_, line) && (line == "y" || line == "Y" || line == "yes");
    }

    EachAnswer AskEach(const std::string& question) override {
        out_ << question << " [y = yes, N = no, all = yes to all, none = no to all] " << std::flush;
        std::string line;
        if (!std::getline(in_, line)) return EachAnswer::No;
        if (line == "y" || line == "Y" || line == "yes") return EachAnswer::Yes;
        if (line == "all") return EachAnswer::YesToAll;
        // Any other text, such as "All" or "NONE", is No.
        return line == "none" ? EachAnswer::NoToAll : EachAnswer::No;
    }

    bool Prompt(const std::string& request) override {
        out_ << request << "\nPress Enter when ready, or type c to cancel: " << std::flush;
        std::string line;
        // Any typed text cancels, not only "c".
        return std::getline(in_, line) && line.empty();
    }

    void Tell(const std::string& text, bool failure) override { (failure ? errors_ : out_) << text << "\n" << std::flush; }

private:
    std::istream& in_;
    std::ostream& out_;
    std::ostream& errors_;
};

}  // namespace

// This default never returns a "to all" answer, so a dialog without its own AskEach is asked once
// per file.
EachAnswer UserDialog::AskEach(const std::string& question) {
    return Confirm(question) ? EachAnswer::Yes : EachAnswer::No;
}

bool UserDialog::ChooseFolder(const std::string& saverName, std::string& folder, const FolderCheck& check) {
    // For saverName "Foo", the title is "Foo Setup".
    return AskFolder({saverName + " Setup", saverName + " will be installed into this folder:", "install"}, folder, check);
}

std::string IndentedLines(const std::vector<std::string>& lines) {
    std::string text;
    // For {"a", "b"}, the result is "\n  a\n  b". An empty list gives an empty string.
    for (const std::string& line : lines) text += "\n  " + line;
    return text;
}

bool DisplayAvailable() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset.
        return value && *value;
    };
    // Offscreen and minimal platforms draw nowhere, so they mean no display even when DISPLAY is
    // set.
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform) {
        const std::string_view name(platform);
        if (name.starts_with("offscreen") || name.starts_with("minimal")) return false;
    }
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::unique_ptr<UserDialog> TerminalDialog(std::istream& in, std::ostream& out, std::ostream& errors) {
    return std::make_unique<Terminal>(in, out, errors);
}

}  // namespace setup
