#pragma once
// The destination page: what the saver is made of, the kind of package to build and where.
#include "platform/forms/form_window.h"
#include "wizard/pages/pages_context.h"

namespace platform {
class FormButton;
class FormComboBox;
class FormFrame;
class FormLabel;
class FormTextBox;
}  // namespace platform

namespace wizard {

// DestList's entries, in list order.
enum class DestinationKind { SelfExtracting, Zip, Floppy, Directory, Cd };

class Form2 : public platform::FormWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::Form2;
    explicit Form2(PagesContext& context);

    // The summary from the wizard's state of this moment, the page in its choosing state and the
    // first kind chosen.
    void ShowBuildSummary();

    // Asks for the first blank floppy of the set before the packing spans onto the media; true on OK.
    bool FloppyPrompt();

    // The one destination: BuildDir and OutputFileName (kept when fileName is empty) and the path
    // line that shows them. A running build's destination is fixed: nothing changes then.
    void SetDestination(const std::string& folder, const std::string& fileName);

    // The building state: the destination line shows what is being built, nothing can change it.
    void ShowBuildingState();

    platform::FormFrame* Frame1 = nullptr;
    platform::FormLabel* Label9 = nullptr;
    platform::FormLabel* Label8 = nullptr;
    platform::FormLabel* Label1 = nullptr;
    platform::FormLabel* Label2 = nullptr;
    platform::FormLabel* Label11 = nullptr;
    platform::FormLabel* Label12 = nullptr;
    platform::FormLabel* Label7 = nullptr;
    platform::FormLabel* Label5 = nullptr;
    platform::FormLabel* Label3 = nullptr;
    platform::FormLabel* Label4 = nullptr;
    platform::FormLabel* Label17 = nullptr;
    platform::FormLabel* Label18 = nullptr;
    platform::FormLabel* Label15 = nullptr;
    platform::FormTextBox* Text1 = nullptr;
    platform::FormLabel* Label16 = nullptr;
    platform::FormLabel* Label6 = nullptr;
    platform::FormComboBox* DestList = nullptr;
    platform::FormLabel* Label19 = nullptr;
    platform::FormLabel* Label13 = nullptr;
    platform::FormLabel* Label21 = nullptr;
    platform::FormTextBox* Text2 = nullptr;
    platform::FormComboBox* dr1 = nullptr;
    platform::FormButton* BrowseBtn = nullptr;
    platform::FormLabel* Label10 = nullptr;
    platform::FormLabel* Label14 = nullptr;
    platform::FormLabel* Label20 = nullptr;
    platform::FormButton* Command4 = nullptr;
    platform::FormButton* Command1 = nullptr;
    platform::FormButton* OKBtn = nullptr;
    platform::FormButton* Command2 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SelectDestinationKind();
    void ShowImagesOnlyExtraction();
    void CreateSaver();
    void CancelCreate();
    void BackFromDestinationPage();
    void FinishWizard();
    // WizardDir without its trailing separator, in its own case.
    std::string BaseFolder() const;

    PagesContext& context_;
};

}  // namespace wizard
