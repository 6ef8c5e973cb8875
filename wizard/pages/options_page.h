#pragma once
// The default-settings page: the saver's effects, speed, display time and order.
#include "platform/forms/form_window.h"
#include "wizard/pages/pages_context.h"

namespace platform {
class FormButton;
}  // namespace platform

namespace wizard {

class Options : public platform::FormWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::Options;
    explicit Options(PagesContext& context);

    platform::FormButton* Command1 = nullptr;
    platform::FormButton* OK_button = nullptr;
    platform::FormButton* Cancel_button = nullptr;

private:
    PagesContext& context_;
};

}  // namespace wizard
