#pragma once
// The internet-update page: whether and how the saver refreshes its images from the web.
#include "platform/forms/form_window.h"
#include "wizard/pages/pages_context.h"

namespace platform {
class FormButton;
}  // namespace platform

namespace wizard {

class IntUpdate : public platform::FormWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::IntUpdate;
    explicit IntUpdate(PagesContext& context);

    platform::FormButton* Command4 = nullptr;
    platform::FormButton* Command1 = nullptr;
    platform::FormButton* Command2 = nullptr;

private:
    PagesContext& context_;
};

}  // namespace wizard
