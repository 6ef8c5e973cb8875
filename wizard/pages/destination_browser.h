#pragma once
// The destination browser: the output folder of the destination page and, for the EXE and ZIP
// kinds, the package's file name. Opened modeless from the page's "Browse ..."; its OK gives the
// page its destination. The page closes it when the kind changes or a build starts.
#include "platform/forms/form_window.h"
#include "wizard/pages/destination_page.h"
#include "wizard/pages/pages_context.h"

#include <string>

namespace platform {
class FormButton;
class FormDirList;
class FormDriveList;
class FormFrame;
class FormLabel;
class FormTextBox;
}  // namespace platform

namespace saver {
class FileChooser;
}  // namespace saver

namespace wizard {

class Form3 : public platform::FormWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::Form3;
    // kind: the destination page's kind at the moment the browser loads.
    Form3(PagesContext& context, DestinationKind kind);

    platform::FormFrame* Frame1 = nullptr;
    platform::FormLabel* Label4 = nullptr;
    platform::FormTextBox* FileNameText = nullptr;
    platform::FormLabel* Label1 = nullptr;
    platform::FormLabel* Label2 = nullptr;
    platform::FormDirList* Dir1 = nullptr;
    platform::FormLabel* Label3 = nullptr;
    platform::FormDriveList* Drive1 = nullptr;
    platform::FormButton* Command1 = nullptr;
    platform::FormButton* Command2 = nullptr;
    saver::FileChooser* Chooser = nullptr;

private:
    void InitDestinationBrowser(DestinationKind kind);
    void AcceptDestination();
    void ShowPathCaption();
    // path (the folder and the name) as the build may write it, and name a file name of its own.
    static bool IsValidPackagePath(std::string path, const std::string& name);
    // The page takes the destination (a running build keeps its own) and the browser goes.
    void ShowOnPage(const std::string& folder, const std::string& fileName);

    PagesContext& context_;
    std::string RequiredExtension;
};

// Loads the browser for the page's kind (a loaded one stays as it is) and shows it.
Form3* ShowDestinationBrowser(PagesContext& context, DestinationKind kind);

}  // namespace wizard
