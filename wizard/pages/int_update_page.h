#pragma once
// The internet-update page: whether and how the saver refreshes its images from the web before
// each show. Next writes the six update keys into both settings files; Back and Cancel write
// nothing.
#include "platform/forms/form_window.h"
#include "saverlib/forms/web_update_controls.h"
#include "wizard/pages/pages_context.h"

namespace platform {
class FormFrame;
}  // namespace platform

namespace wizard {

class IntUpdate : public platform::FormWindow, public saver::WebUpdateControls {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::IntUpdate;
    explicit IntUpdate(PagesContext& context);

    // Besides the shared controls: the frame round them, the page's opening line, the "Do not show
    // this URL" box, the wait line's caption and the Back button.
    platform::FormFrame* Frame1 = nullptr;
    platform::FormLabel* Label3 = nullptr;
    platform::FormCheckBox* Check2 = nullptr;
    platform::FormLabel* Label5 = nullptr;
    platform::FormButton* Command4 = nullptr;

private:
    void LoadUpdatePage();
    void EnableUpdateControls();
    void ShowUpdateWait();
    void SaveUpdatePage();
    bool StoreUpdatePage();  // the page's keys into both files; false when one does not hold
    void BackFromUpdatePage();

    PagesContext& context_;
};

}  // namespace wizard
