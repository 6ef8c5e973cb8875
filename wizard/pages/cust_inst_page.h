#pragma once
// The installation-folder page: the folder into which the built saver installs by default.
#include "platform/forms/form_window.h"
#include "wizard/pages/pages_context.h"

namespace platform {
class FormButton;
class FormCheckBox;
class FormLabel;
class FormTextBox;
}  // namespace platform

namespace wizard {

class CustInst : public platform::FormWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::CustInst;
    explicit CustInst(PagesContext& context);

    platform::FormLabel* Label3 = nullptr;
    platform::FormLabel* Label4 = nullptr;
    platform::FormTextBox* Text2 = nullptr;
    platform::FormCheckBox* Check2 = nullptr;
    platform::FormButton* Command4 = nullptr;
    platform::FormButton* Command1 = nullptr;
    platform::FormButton* Command2 = nullptr;

private:
    void LoadInstallOptions();
    void SaveInstallOptions();
    bool StoreInstallOptions();  // into the record and both settings files; false after a message

    PagesContext& context_;
};

}  // namespace wizard
