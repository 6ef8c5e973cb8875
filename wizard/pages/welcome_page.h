#pragma once
// The welcome page: the wizard's first window. Its Load is the wizard's start-up.
#include "platform/forms/form_window.h"
#include "wizard/pages/pages_context.h"

class QLabel;

namespace platform {
class FormButton;
class FormFrame;
class FormLabel;
}  // namespace platform

namespace wizard {

class Form1 : public platform::FormWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::Form1;
    explicit Form1(PagesContext& context);

    QLabel* Picture2 = nullptr;
    platform::FormLabel* Label2 = nullptr;
    platform::FormFrame* Frame1 = nullptr;
    platform::FormLabel* Label1 = nullptr;
    platform::FormLabel* Label3 = nullptr;
    platform::FormButton* Command3 = nullptr;
    platform::FormButton* OK_Butn = nullptr;
    platform::FormButton* Cancel_butn = nullptr;

private:
    void StartWizard();
    void GoToImageFolderPage();

    PagesContext& context_;
};

}  // namespace wizard
