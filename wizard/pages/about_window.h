#pragma once
// The wizard's About box: its name and version and a few fixed lines. Modeless.
#include "platform/forms/form_window.h"
#include "wizard/pages/pages_context.h"

#include <array>

namespace platform {
class FormButton;
class FormFrame;
class FormLabel;
}  // namespace platform

namespace wizard {

class About : public platform::FormWindow {
    Q_OBJECT

public:
    static constexpr FormId kFormId = FormId::About;
    explicit About(PagesContext& context);

    platform::FormFrame* Frame1 = nullptr;
    std::array<platform::FormLabel*, 4> Label{};
    platform::FormButton* Ok = nullptr;

private:
    void ShowAboutBox();
};

}  // namespace wizard
