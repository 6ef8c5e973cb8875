#pragma once
// How the setup and the uninstaller talk to the user: in a small window when a display is there,
// on the terminal otherwise.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace setup {

// Why a typed folder cannot be taken, or empty.
using FolderCheck = std::function<std::string(const std::string&)>;

// What a folder question says: its window's title, the text over the folder and what taking it
// does ("install", "extract").
struct FolderQuestion {
    std::string title;
    std::string prompt;
    std::string action;
};

// The answer to a question asked in turn for each of several files.
enum class EachAnswer { Yes, No, YesToAll, NoToAll };

class UserDialog {
public:
    virtual ~UserDialog() = default;
    // Shows the installation folder and lets the user change it; false when the user cancels.
    virtual bool ChooseFolder(const std::string& saverName, std::string& folder, const FolderCheck& check);
    // Shows a folder and lets the user change it; false when the user cancels.
    virtual bool AskFolder(const FolderQuestion& question, std::string& folder, const FolderCheck& check) = 0;
    // A yes-or-no question; anything but yes is no.
    virtual bool Confirm(const std::string& question) = 0;
    // A question with Yes, No, Yes to all and No to all; anything but one of them is No.
    virtual EachAnswer AskEach(const std::string& question);
    // A request to do something first (insert a disk), with OK and Cancel; anything but OK cancels.
    virtual bool Prompt(const std::string& request) = 0;
    virtual void Tell(const std::string& text, bool failure) = 0;
};

// Each line on a line of its own, indented, after a line break.
std::string IndentedLines(const std::vector<std::string>& lines);

// A display that the user sees: X11 or Wayland, and no platform that draws nowhere.
bool DisplayAvailable();

// Questions on out, answers read a line at a time from in; the end of in is a cancel or a no.
std::unique_ptr<UserDialog> TerminalDialog(std::istream& in, std::ostream& out, std::ostream& errors);

}  // namespace setup
